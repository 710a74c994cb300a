# One static library per area (src/<area>/*.cpp) and, when the area has windows,
# a second one with them (src/<area>/forms/*.cpp). Sources are globbed so that a
# new unit needs no edit here.
#
#   quarn_area(<name> [DIR <folder under src/>] [PARTS <subfolders>] DEPENDS <libraries> [WIDGETS])
#
# PARTS names subfolders whose sources belong to the area's library itself.
# gives quarn_<name> and, when forms/ holds sources, quarn_<name>_forms. A forms
# library links its area, the widget kit (quarn_ui) and the forms libraries of
# the areas below it, so a window may open a window of a lower area.
set(QUARN_AREAS "" CACHE INTERNAL "")

# Precompiled headers of the libraries: one set per kind of library, made once
# by a small library of its own and reused by every library of that kind (the
# test programs share a set of their own, tests/CMakeLists.txt).
#   quarn_pch_kind(<kind> LIBS <what the headers need> HEADERS <headers>)
#   quarn_pch(<target> <kind>)
function(quarn_pch_kind kind)
  cmake_parse_arguments(A "" "" "LIBS;HEADERS" ${ARGN})
  if(NOT QUARN_PCH OR TARGET quarn_pch_${kind})
    return()
  endif()
  set(fonte ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  if(NOT EXISTS ${fonte})
    file(WRITE ${fonte} "// Owner of the precompiled headers of one kind of target.\n")
  endif()
  add_library(quarn_pch_${kind} OBJECT ${fonte})
  target_link_libraries(quarn_pch_${kind} PRIVATE ${A_LIBS})
  target_precompile_headers(quarn_pch_${kind} PRIVATE ${A_HEADERS})
endfunction()

function(quarn_pch target kind)
  if(QUARN_PCH)
    target_precompile_headers(${target} REUSE_FROM quarn_pch_${kind})
  endif()
endfunction()

set(QUARN_PCH_CORE <QByteArray> <QDate> <QDateTime> <QHash> <QList> <QMap> <QObject> <QString>
    <QStringList> <QVariant> <functional> <memory> <vector>)
set(QUARN_PCH_WIDGETS ${QUARN_PCH_CORE} <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton>
    <QComboBox> <QLayout>)
quarn_pch_kind(core_lib LIBS Qt6::Core HEADERS ${QUARN_PCH_CORE})
quarn_pch_kind(widgets_lib LIBS Qt6::Widgets HEADERS ${QUARN_PCH_WIDGETS})

function(quarn_area name)
  cmake_parse_arguments(A "WIDGETS" "DIR" "DEPENDS;PARTS" ${ARGN})
  if(NOT A_DIR)
    set(A_DIR ${name})
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/src/${A_DIR})

  # Forms libraries of the areas below: those of the area libraries it links.
  set(formas_abaixo "")
  foreach(dep ${A_DEPENDS})
    if(dep MATCHES "^quarn_(.+)$")
      get_property(f GLOBAL PROPERTY QUARN_FORMAS_${CMAKE_MATCH_1})
      list(APPEND formas_abaixo ${f})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES formas_abaixo)

  set(pastas ${dir})
  foreach(parte ${A_PARTS})
    list(APPEND pastas ${dir}/${parte})
  endforeach()
  set(srcs "")
  foreach(pasta ${pastas})
    file(GLOB s CONFIGURE_DEPENDS ${pasta}/*.cpp ${pasta}/*.h ${pasta}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  add_library(quarn_${name} STATIC ${srcs})
  target_include_directories(quarn_${name} PUBLIC ${pastas})
  target_link_libraries(quarn_${name} PUBLIC ${A_DEPENDS})
  target_include_directories(quarn_${name} SYSTEM PUBLIC ${FIREBIRD_INCLUDE})
  if(A_WIDGETS)
    quarn_pch(quarn_${name} widgets_lib)
  else()
    quarn_pch(quarn_${name} core_lib)
  endif()
  set(QUARN_AREAS ${QUARN_AREAS} ${name} CACHE INTERNAL "")

  file(GLOB form_srcs CONFIGURE_DEPENDS ${dir}/forms/*.cpp ${dir}/forms/*.h ${dir}/forms/*.qrc)
  if(form_srcs)
    add_library(quarn_${name}_forms STATIC ${form_srcs})
    target_include_directories(quarn_${name}_forms PUBLIC ${dir}/forms)
    target_link_libraries(quarn_${name}_forms PUBLIC quarn_${name} ${formas_abaixo} Qt6::Widgets Qt6::PrintSupport)
    if(NOT name STREQUAL "ui")
      target_link_libraries(quarn_${name}_forms PUBLIC quarn_ui)
    endif()
    quarn_pch(quarn_${name}_forms widgets_lib)
    list(PREPEND formas_abaixo quarn_${name}_forms)
  endif()
  set_property(GLOBAL PROPERTY QUARN_FORMAS_${name} ${formas_abaixo})
endfunction()

# Every library of the program, for the program itself and for benchmarks.
function(quarn_all_libraries out)
  set(libs "")
  foreach(name ${QUARN_AREAS})
    get_property(f GLOBAL PROPERTY QUARN_FORMAS_${name})
    list(APPEND libs ${f} quarn_${name})
  endforeach()
  list(REMOVE_DUPLICATES libs)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
