# Fails when a text the window's sources pass to tr() is missing from a
# catalogue (rotulix_*.ts in TS_DIR) or not finished there. Each catalogue
# is copied to WORK_DIR and brought up to date there by lupdate, which
# marks every text it had to add as unfinished; the catalogues themselves
# are never changed.
#   cmake -DLUPDATE=<lupdate> -DSOURCE_ROOT=<repository> -DSOURCES_DIR=<app/ui>
#         -DTS_DIR=<dir> -DWORK_DIR=<dir>
#         -P CheckTranslations.cmake
cmake_minimum_required(VERSION 3.21)

foreach(variable LUPDATE SOURCE_ROOT SOURCES_DIR TS_DIR WORK_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "CheckTranslations.cmake needs -D${variable}=...")
  endif()
endforeach()

file(GLOB catalogues ${TS_DIR}/rotulix_*.ts)
if(NOT catalogues)
  message(FATAL_ERROR "no catalogue rotulix_*.ts in ${TS_DIR}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

set(faults "")
foreach(catalogue IN LISTS catalogues)
  get_filename_component(name ${catalogue} NAME)
  set(copy ${WORK_DIR}/${name})
  file(COPY_FILE ${catalogue} ${copy})
  # The includes are read from the root, so that each class is known
  # with its namespace, as tr() names it.
  execute_process(COMMAND ${LUPDATE} -silent -no-obsolete -locations none -I ${SOURCE_ROOT}
                          ${SOURCES_DIR} -ts ${copy}
                  RESULT_VARIABLE result ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${errors}")
  endif()
  file(READ ${copy} text)
  # One entry per <message> element; a translation lupdate added, or one
  # nobody finished, is marked unfinished; an empty one is no translation.
  while(TRUE)
    string(FIND "${text}" "</message>" end)
    if(end EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${text}" 0 ${end} entry)
    math(EXPR rest "${end} + 10")
    string(SUBSTRING "${text}" ${rest} -1 text)
    if(entry MATCHES "type=\"unfinished\"" OR entry MATCHES "<translation></translation>"
       OR entry MATCHES "<translation/>")
      string(REGEX MATCH "<source>([^<]*)</source>" source "${entry}")
      set(source "${CMAKE_MATCH_1}")
      string(REPLACE "&quot;" "\"" source "${source}")
      string(REPLACE "&apos;" "'" source "${source}")
      string(REPLACE "&lt;" "<" source "${source}")
      string(REPLACE "&gt;" ">" source "${source}")
      string(REPLACE "&amp;" "&" source "${source}")
      string(APPEND faults "\n  ${name}: \"${source}\"")
    endif()
  endwhile()
endforeach()

if(faults)
  message(FATAL_ERROR "texts of the window missing or unfinished in a catalogue "
                      "(run the rotulix_ui_lupdate target, then translate them):${faults}")
endif()
