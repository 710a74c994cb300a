# One static library per area (src/<area>/*.cpp) and, when the area has windows,
# a second one with them (src/<area>/forms/*.cpp). Sources are globbed so that a
# new unit needs no edit here.
set(QUARN_AREAS "" CACHE INTERNAL "")

function(quarn_area name)
  cmake_parse_arguments(A "WIDGETS" "" "DEPENDS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  if(NOT srcs)
    # Not written yet: stands for its dependencies, so the layering holds.
    add_library(quarn_${name} INTERFACE)
    target_link_libraries(quarn_${name} INTERFACE ${A_DEPENDS})
    return()
  endif()
  add_library(quarn_${name} STATIC ${srcs})
  target_include_directories(quarn_${name} PUBLIC ${dir})
  target_link_libraries(quarn_${name} PUBLIC ${A_DEPENDS})
  target_include_directories(quarn_${name} SYSTEM PUBLIC ${FIREBIRD_INCLUDE})
  set(QUARN_AREAS ${QUARN_AREAS} ${name} CACHE INTERNAL "")
endfunction()

# forms/ of every area: linked with the area itself, the widget kit and Qt Widgets.
function(quarn_forms)
  foreach(name ${QUARN_AREAS})
    set(dir ${CMAKE_SOURCE_DIR}/src/${name}/forms)
    file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    if(srcs)
      add_library(quarn_${name}_forms STATIC ${srcs})
      target_include_directories(quarn_${name}_forms PUBLIC ${dir})
      target_link_libraries(quarn_${name}_forms PUBLIC quarn_${name} Qt6::Widgets Qt6::PrintSupport)
      if(NOT name STREQUAL "ui")
        target_link_libraries(quarn_${name}_forms PUBLIC quarn_ui)
      endif()
      set(QUARN_FORMS ${QUARN_FORMS} quarn_${name}_forms)
    endif()
  endforeach()
  set(QUARN_FORM_LIBS ${QUARN_FORMS} CACHE INTERNAL "")
endfunction()

# Every library of the program, for the program itself and for test suites.
# Windows of one area may open windows of another: the form libraries are
# linked as one group.
function(quarn_all_libraries out)
  set(libs "")
  foreach(name ${QUARN_AREAS})
    list(APPEND libs quarn_${name})
  endforeach()
  if(QUARN_FORM_LIBS)
    set(${out} "$<LINK_GROUP:RESCAN,${QUARN_FORM_LIBS}>" ${libs} PARENT_SCOPE)
  else()
    set(${out} ${libs} PARENT_SCOPE)
  endif()
endfunction()
