# Every outside library comes from the system (Debian packages); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)

# The modules the installed layers link, as PREFIX=module (the imported target is
# PkgConfig::PREFIX); the package's config and fogdemo.pc find the same ones again. Dear
# ImGui comes first: its SDL back end needs SDL after it on a static link. Debian ships a
# static libimgui.a with the SDL2 and OpenGL2 back ends; its font rasteriser comes from
# libstb (imgui.pc requires stb).
set(FOGDEMO_PACKAGE_PKG_MODULES IMGUI=imgui SDL2=sdl2 PNG=libpng JPEG=libjpeg OPENAL=openal VORBISFILE=vorbisfile)
foreach(entry ${FOGDEMO_PACKAGE_PKG_MODULES})
  string(REGEX REPLACE "=.*$" "" pkg_prefix ${entry})
  string(REGEX REPLACE "^[^=]*=" "" pkg_module ${entry})
  pkg_check_modules(${pkg_prefix} REQUIRED IMPORTED_TARGET ${pkg_module})
endforeach()
# libvorbisenc's pkg-config file names only itself; the encoder also needs libvorbis and libogg.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(SQUISH REQUIRED IMPORTED_TARGET libsquish)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# toml++ is used header-only and without exceptions. Debian's pkg-config file asks for
# the shared library (built with exceptions), so only the header path is taken from it. No
# installed header includes it: the package's layers do not pass it on.
find_path(TOMLPP_INCLUDE_DIR toml++/toml.h REQUIRED)
add_library(fogdemo_tomlpp INTERFACE)
target_include_directories(fogdemo_tomlpp SYSTEM INTERFACE ${TOMLPP_INCLUDE_DIR})
target_compile_definitions(fogdemo_tomlpp INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=0)
