# The development package: the layers' public headers under include/fogdemo/<folder>/ (so that
# #include "scene/fog_sphere.h" works with include/fogdemo on the include path, as in the
# sources), their static libraries, a CMake package (find_package(fogdemo) gives one imported
# target per layer, fogdemo::platform … fogdemo::batch, each with the layers and outside
# libraries it links) and a pkg-config file (fogdemo.pc), all in the install component
# "development". The program's own tree is the component "program" (dist/CMakeLists.txt).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(FOGDEMO_INSTALL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/fogdemo)
set(FOGDEMO_INSTALL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/fogdemo)
set(FOGDEMO_INSTALL_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# fogdemo_package_layer(TARGET HEADER...): the library of the current folder becomes the
# package's fogdemo::<folder> (in the build too, as an alias), installed with the headers named:
# those a program of one's own includes, and every header they include. The folder's other
# headers are its own business and stay out of the install tree.
function(fogdemo_package_layer target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(header ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${header})
      message(FATAL_ERROR "${folder}/CMakeLists.txt names the public header ${header}, which does not exist")
    endif()
  endforeach()
  add_library(fogdemo::${folder} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${folder})
  target_include_directories(${target} INTERFACE $<INSTALL_INTERFACE:${FOGDEMO_INSTALL_INCLUDE_DIR}>)
  install(TARGETS ${target} EXPORT fogdemoTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
  install(FILES ${ARGN} DESTINATION ${FOGDEMO_INSTALL_INCLUDE_DIR}/${folder} COMPONENT development)
  set_property(GLOBAL APPEND PROPERTY FOGDEMO_PACKAGE_LAYERS ${folder})
endfunction()

# After every layer: the targets file, the package's config and version files, fogdemo.pc.
function(fogdemo_install_package)
  install(EXPORT fogdemoTargets NAMESPACE fogdemo:: DESTINATION ${FOGDEMO_INSTALL_CMAKE_DIR}
          COMPONENT development)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/fogdemoConfig.cmake.in
                                ${PROJECT_BINARY_DIR}/package/fogdemoConfig.cmake
                                INSTALL_DESTINATION ${FOGDEMO_INSTALL_CMAKE_DIR})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/fogdemoConfigVersion.cmake
                                   COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/package/fogdemoConfig.cmake
                ${PROJECT_BINARY_DIR}/package/fogdemoConfigVersion.cmake
          DESTINATION ${FOGDEMO_INSTALL_CMAKE_DIR} COMPONENT development)

  # pkg-config: every layer in one module, top layer first, as a static link wants them; the
  # outside libraries are the same modules the build found (FOGDEMO_PACKAGE_PKG_MODULES).
  get_property(layers GLOBAL PROPERTY FOGDEMO_PACKAGE_LAYERS)
  list(REVERSE layers)
  set(FOGDEMO_PC_LIBS "")
  foreach(layer ${layers})
    string(APPEND FOGDEMO_PC_LIBS " -lfogdemo_${layer}")
  endforeach()
  set(FOGDEMO_PC_REQUIRES "")
  foreach(entry ${FOGDEMO_PACKAGE_PKG_MODULES})
    string(REGEX REPLACE "^[^=]*=" "" module ${entry})
    string(APPEND FOGDEMO_PC_REQUIRES " ${module}")
  endforeach()
  # The prefix is found from the file's own place, so that any --prefix of the install holds.
  file(RELATIVE_PATH FOGDEMO_PC_TO_PREFIX /prefix/${FOGDEMO_INSTALL_PKGCONFIG_DIR} /prefix)
  string(REGEX REPLACE "/$" "" FOGDEMO_PC_TO_PREFIX ${FOGDEMO_PC_TO_PREFIX})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/fogdemo.pc.in ${PROJECT_BINARY_DIR}/package/fogdemo.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/fogdemo.pc DESTINATION ${FOGDEMO_INSTALL_PKGCONFIG_DIR}
          COMPONENT development)
endfunction()
