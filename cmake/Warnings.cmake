# Compiler warnings and sanitizers shared by every target. The build is warning-free with
# g++ and clang; scripts/test (and so CI) turns warnings into errors to keep it so.
add_compile_options(-Wall -Wextra)
if(FOGDEMO_WERROR)
  add_compile_options(-Werror)
endif()
if(FOGDEMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# fogdemo_folder_library(NAME [LIBS ...]): the library of one source folder, made of every
# .cpp file in it. LIBS names only the folders below it (scripts/check-layers holds the
# order) and outside libraries.
function(fogdemo_folder_library name)
  cmake_parse_arguments(L "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${L_LIBS})
endfunction()
