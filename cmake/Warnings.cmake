# Compiler warnings and sanitizers shared by every target. The build is warning-free with
# g++ and clang; scripts/test (and so CI) turns warnings into errors to keep it so.
add_compile_options(-Wall -Wextra)
if(FOGDEMO_WERROR)
  add_compile_options(-Werror)
  # g++ 12 with the sanitizers warns of values "maybe used uninitialized" inside the standard
  # library (<regex>, <functional>) where none is: the warning stays, but not as an error.
  if(FOGDEMO_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-error=maybe-uninitialized)
  endif()
endif()
if(FOGDEMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# fogdemo_folder_library(NAME [LIBS ...] [PUBLIC_HEADERS ...]): the library of one source
# folder, made of every .cpp file in it. LIBS names only the folders below it
# (scripts/check-layers holds the order) and outside libraries. A folder with PUBLIC_HEADERS
# is a layer of the development package (cmake/Package.cmake): those headers are installed.
function(fogdemo_folder_library name)
  cmake_parse_arguments(L "" "" "LIBS;PUBLIC_HEADERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  if(L_PUBLIC_HEADERS)
    fogdemo_package_layer(${name} ${L_PUBLIC_HEADERS})
  endif()
endfunction()
