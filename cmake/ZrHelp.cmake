# The shipped help: every help project (.hhp) under home/ is compiled into the document its
# "Compiled file" option names, beside it in the installation folder. The HTML pages stay the
# sources; the compiled documents are made by every build and never kept in the source tree. Each
# project compiles in a scratch folder of its own: two documents of one folder may build at once.
find_program(ZR_CHMCMD chmcmd REQUIRED)
file(GLOB_RECURSE zr_help_projects CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/home/*.hhp)
set(zr_help_documents)
foreach(project ${zr_help_projects})
  file(STRINGS ${project} compiled REGEX "^Compiled file=")
  string(REGEX REPLACE "^Compiled file=" "" compiled "${compiled}")
  string(STRIP "${compiled}" compiled)
  if(compiled STREQUAL "")
    message(FATAL_ERROR "${project} names no compiled file")
  endif()
  get_filename_component(folder ${project} DIRECTORY)
  get_filename_component(stem ${project} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/home ${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*)
  set(document ${ZR_INSTALL_DIR}/${rel}/${compiled})
  add_custom_command(OUTPUT ${document}
    COMMAND ${CMAKE_COMMAND} -DPROJECT=${project} -DWORK=${CMAKE_BINARY_DIR}/help/${rel}/${stem}
            -DOUTPUT=${document} -DCHMCMD=${ZR_CHMCMD} -P ${CMAKE_SOURCE_DIR}/cmake/compile_help.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/compile_help.cmake
    COMMENT "Compiling the help document ${rel}/${compiled}")
  list(APPEND zr_help_documents ${document})
endforeach()
add_custom_target(zr_help ALL DEPENDS ${zr_help_documents})
# The help documents belong to the installation: whatever lays out the data tree (./run's build
# too) compiles them.
add_dependencies(zr_home zr_help)
