# Every outside library comes from the system (Debian packages); nothing is vendored.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
# libvorbisenc's pkg-config file names only itself; the encoder also needs libvorbis and libogg.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
pkg_check_modules(SQUISH REQUIRED IMPORTED_TARGET libsquish)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)

# Dear ImGui: Debian ships a static libimgui.a with the SDL2 and OpenGL2 back ends; its
# font rasteriser comes from libstb (imgui.pc requires stb).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
add_library(fogdemo_imgui INTERFACE)
target_link_libraries(fogdemo_imgui INTERFACE PkgConfig::IMGUI PkgConfig::SDL2 OpenGL::GL)

# toml++ is used header-only and without exceptions. Debian's pkg-config file asks for
# the shared library (built with exceptions), so only the header path is taken from it.
find_path(TOMLPP_INCLUDE_DIR toml++/toml.h REQUIRED)
add_library(fogdemo_tomlpp INTERFACE)
target_include_directories(fogdemo_tomlpp SYSTEM INTERFACE ${TOMLPP_INCLUDE_DIR})
target_compile_definitions(fogdemo_tomlpp INTERFACE TOML_HEADER_ONLY=1 TOML_EXCEPTIONS=0)
