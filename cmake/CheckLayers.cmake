# Fails when a source file includes a header of a folder its folder may not
# use. The folders form layers: each may include its own headers and those
# of the folders listed after it, which all stand lower in the list, so the
# folders can never include each other in a circle. docs/ARCHITECTURE.md
# explains the layers.
#
#   cmake -DSOURCE_DIR=<checkout> -P cmake/CheckLayers.cmake
#
# "rotulix/" is the generated version header, usable everywhere.

# Lowest first. Each entry: folder, then the lower folders it may include.
set(LAYERS
  "platform/text"
  "platform/cmdline|platform/text"
  "platform|platform/text"
  "pdf/bytes"
  "pdf/filters|pdf/bytes"
  "pdf/core|pdf/bytes|pdf/filters|platform/text"
  "pdf/security|pdf/bytes|pdf/filters|pdf/core"
  "pdf/font|pdf/bytes|pdf/core|platform|platform/text"
  "pdf/text|pdf/bytes|pdf/core|platform|platform/text"
  "pdf/page|pdf/bytes|pdf/filters|pdf/core|pdf/font|platform|platform/text"
  "pdf/document|pdf/bytes|pdf/filters|pdf/core|pdf/security|pdf/font|pdf/page|platform|platform/text"
  "pdf/draw|pdf/bytes|pdf/core|pdf/font|pdf/text|pdf/page|pdf/document|platform|platform/text"
  "pdf/facade|pdf/bytes|pdf/filters|pdf/core|pdf/security|pdf/font|pdf/text|pdf/page|pdf/document|pdf/draw|platform|platform/text"
  "remote|platform|platform/text"
  "appserver|remote|platform|platform/cmdline|platform/text"
  "app/escola|remote|platform|platform/text"
  "app/selecao|app/escola|remote|platform|platform/text"
  "app/job|app/selecao|remote|pdf/bytes|pdf/core|pdf/security|pdf/font|pdf/text|pdf/page|pdf/document|pdf/draw|pdf/facade|platform|platform/text"
  "app/ui|app/escola|app/job|app/selecao|remote|platform|platform/text"
  "cli|app/escola|app/job|app/selecao|remote|pdf/bytes|pdf/filters|pdf/core|pdf/security|pdf/font|pdf/text|pdf/page|pdf/document|pdf/draw|pdf/facade|platform|platform/cmdline|platform/text")
# Where the layered folders live; tests, benchmarks and fuzzers stand on top
# of everything and are not checked.
set(ROOTS pdf platform remote appserver app cli)

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<checkout>")
endif()

# The table itself must only look down.
set(known "")
foreach(entry IN LISTS LAYERS)
  string(REPLACE "|" ";" parts "${entry}")
  list(POP_FRONT parts folder)
  foreach(lower IN LISTS parts)
    if(NOT lower IN_LIST known)
      message(FATAL_ERROR "CheckLayers: ${folder} lists ${lower}, which is not below it")
    endif()
  endforeach()
  list(APPEND known "${folder}")
  set(ALLOWED_${folder} "${parts}")
endforeach()

set(faults "")
foreach(root IN LISTS ROOTS)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${root}/*.h" "${SOURCE_DIR}/${root}/*.cpp")
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    if(NOT folder IN_LIST known)
      list(APPEND faults "${source}: its folder ${folder} has no place among the layers")
      continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      get_filename_component(target "${header}" DIRECTORY)
      if(target STREQUAL "" OR target STREQUAL folder OR target STREQUAL "rotulix")
        continue()
      endif()
      if(NOT target IN_LIST ALLOWED_${folder})
        list(APPEND faults "${source}: includes ${header}, but ${folder} may not use ${target}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes that break the layers (see docs/ARCHITECTURE.md):\n  ${text}")
endif()
