# Compiles one help project into a compiled HTML help document (cmake -P).
# -DPROJECT=<folder>/<name>.hhp -DWORK=<scratch folder> -DOUTPUT=<document> -DCHMCMD=<compiler>
# The compiler writes beside the project, so it runs on a copy: the source tree stays clean.
foreach(v PROJECT WORK OUTPUT CHMCMD)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "compile_help: ${v} not given")
  endif()
endforeach()
get_filename_component(src ${PROJECT} DIRECTORY)
get_filename_component(hhp ${PROJECT} NAME)
get_filename_component(chm ${OUTPUT} NAME)
file(REMOVE_RECURSE ${WORK})
file(COPY ${src}/ DESTINATION ${WORK})
execute_process(COMMAND ${CHMCMD} --verbosity 1 ${hhp} WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/${chm})
  message(FATAL_ERROR "compile_help: ${PROJECT} did not compile to ${chm}:\n${out}")
endif()
get_filename_component(dest ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dest})
file(COPY_FILE ${WORK}/${chm} ${OUTPUT} ONLY_IF_DIFFERENT)
