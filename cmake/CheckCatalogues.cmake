# Fails when a text the sources mark for translation (_("..."), N_("..."),
# P_("...", "...", n): platform/text/Translation.h) is missing from a
# catalogue of po/, untranslated there or fuzzy. It extracts the texts
# afresh into a template of the build and compares each catalogue with it.
#
#   cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<scratch folder> -P cmake/CheckCatalogues.cmake
#
# -DPO_DIR=<folder> checks the catalogues of another folder (the check's own
# test does). -DUPDATE=ON instead rewrites po/rotulix.pot from the sources
# and merges it into the catalogues, new texts untranslated: translate them
# (the English catalogue repeats the id), then build.

# The folders whose texts a user reads; the PDF library's diagnostics stay
# English and are not translated.
set(ROOTS platform remote appserver app cli)
set(LANGUAGES pt_BR en)

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT WORK_DIR)
  message(FATAL_ERROR "CheckCatalogues: pass -DSOURCE_DIR=<checkout> -DWORK_DIR=<scratch folder>")
endif()
if(NOT PO_DIR)
  set(PO_DIR "${SOURCE_DIR}/po")
endif()
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGMERGE msgmerge REQUIRED)
find_program(MSGATTRIB msgattrib REQUIRED)

set(sources "")
foreach(root IN LISTS ROOTS)
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${root}/*.h" "${SOURCE_DIR}/${root}/*.cpp")
  list(APPEND sources ${found})
endforeach()
list(SORT sources)
file(MAKE_DIRECTORY "${WORK_DIR}")
list(JOIN sources "\n" listed)
file(WRITE "${WORK_DIR}/sources.txt" "${listed}\n")

set(template "${WORK_DIR}/rotulix.pot")
if(UPDATE)
  set(template "${PO_DIR}/rotulix.pot")
endif()
execute_process(
  COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword --keyword=_ --keyword=N_
          --keyword=P_:1,2 --add-comments=TRANSLATORS: --sort-by-file --package-name=rotulix
          --msgid-bugs-address=maintainers@rotulix.example --directory=${SOURCE_DIR}
          --files-from=${WORK_DIR}/sources.txt --output=${template}
  RESULT_VARIABLE extracted ERROR_VARIABLE extraction_errors)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "CheckCatalogues: xgettext failed:\n${extraction_errors}")
endif()
if(NOT EXISTS "${template}")
  # xgettext writes nothing when the sources mark no text.
  file(WRITE "${template}" "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n")
endif()

if(UPDATE)
  foreach(language IN LISTS LANGUAGES)
    execute_process(COMMAND ${MSGMERGE} --quiet --update --backup=none --no-fuzzy-matching
                            ${PO_DIR}/${language}.po ${template} RESULT_VARIABLE merged)
    if(NOT merged EQUAL 0)
      message(FATAL_ERROR "CheckCatalogues: msgmerge failed on ${language}.po")
    endif()
  endforeach()
  return()
endif()

set(faults "")
foreach(language IN LISTS LANGUAGES)
  set(catalogue "${PO_DIR}/${language}.po")
  if(NOT EXISTS "${catalogue}")
    list(APPEND faults "po/${language}.po is missing")
    continue()
  endif()
  # msgcmp takes an untranslated or fuzzy entry for a missing one.
  execute_process(COMMAND ${MSGCMP} ${catalogue} ${template}
                  RESULT_VARIABLE compared ERROR_VARIABLE differences)
  if(NOT compared EQUAL 0)
    # The texts themselves: the catalogue brought up to the template, its
    # untranslated and fuzzy entries.
    set(merged "${WORK_DIR}/${language}.merged.po")
    execute_process(COMMAND ${MSGMERGE} --quiet --no-fuzzy-matching --no-wrap --output-file=${merged}
                            ${catalogue} ${template} ERROR_QUIET)
    set(texts "")
    foreach(kind --untranslated --only-fuzzy)
      execute_process(COMMAND ${MSGATTRIB} ${kind} --no-obsolete --no-wrap ${merged}
                      OUTPUT_VARIABLE found ERROR_QUIET)
      string(REGEX MATCHALL "\nmsgid \"[^\n]+" ids "${found}")
      foreach(id IN LISTS ids)
        string(STRIP "${id}" id)
        list(APPEND texts "  ${id}")
      endforeach()
    endforeach()
    list(JOIN texts "\n" texts)
    list(APPEND faults "po/${language}.po lacks translations (missing, untranslated or fuzzy):\n${texts}\n${differences}")
  endif()
  execute_process(COMMAND ${MSGFMT} --check --output-file=/dev/null ${catalogue}
                  RESULT_VARIABLE checked ERROR_VARIABLE problems)
  if(NOT checked EQUAL 0)
    list(APPEND faults "po/${language}.po does not compile:\n${problems}")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Catalogues out of step with the sources (cmake/CheckCatalogues.cmake -DUPDATE=ON "
                      "merges the new texts):\n${text}")
endif()
