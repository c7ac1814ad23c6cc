# Runs the build's check of the window's catalogues (translations/
# CheckTranslations.cmake) on copies of the real catalogues: whole, it
# passes; with one text taken out of a catalogue, or left unfinished there,
# it fails and names that text.
cmake_minimum_required(VERSION 3.21)

set(catalogues ${SOURCE_ROOT}/translations)
file(READ ${catalogues}/rotulix_en.ts en)
file(READ ${catalogues}/rotulix_pt_BR.ts pt_BR)
# The entry of one text both catalogues hold.
set(entry "    <message>\n        <source>Aviso</source>\n        <translation>")
foreach(text en pt_BR)
  string(FIND "${${text}}" "${entry}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "rotulix_${text}.ts has no entry for \"Aviso\"")
  endif()
endforeach()
string(REGEX REPLACE "    <message>\n        <source>Aviso</source>\n        <translation>[^<]*</translation>\n    </message>\n"
       "" en_missing "${en}")
string(REPLACE "${entry}" "    <message>\n        <source>Aviso</source>\n        <translation type=\"unfinished\">"
       pt_BR_unfinished "${pt_BR}")

# case | rotulix_en.ts | rotulix_pt_BR.ts | the catalogue the check must name (none: it passes)
set(cases "whole|en|pt_BR|" "en missing a text|en_missing|pt_BR|rotulix_en.ts"
          "pt_BR with a text unfinished|en|pt_BR_unfinished|rotulix_pt_BR.ts")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 en_text)
  list(GET case 2 pt_BR_text)
  list(LENGTH case fields)
  set(named "")
  if(fields EQUAL 4)
    list(GET case 3 named)
  endif()
  set(dir ${WORK_DIR}/ts)
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/rotulix_en.ts "${${en_text}}")
  file(WRITE ${dir}/rotulix_pt_BR.ts "${${pt_BR_text}}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DLUPDATE=${LUPDATE} -DSOURCE_ROOT=${SOURCE_ROOT}
            -DSOURCES_DIR=${SOURCE_ROOT}/app/ui -DTS_DIR=${dir} -DWORK_DIR=${WORK_DIR}/check
            -P ${SOURCE_ROOT}/translations/CheckTranslations.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(named)
    string(FIND "${output}" "${named}: \"Aviso\"" at)
    if(result EQUAL 0 OR at EQUAL -1)
      message(FATAL_ERROR "${name}: the check did not fail naming ${named}: \"Aviso\" "
                          "(exit ${result}):\n${output}")
    endif()
  elseif(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: the check failed:\n${output}")
  endif()
  message(STATUS "${name}: as expected")
endforeach()
