# Sources are found by folder so that a new class needs no edit of the build files.
# A source belongs to the widget library when it lives in a folder named ui/, widgets/ or dataware/,
# or when its file name starts with "Tf" (a window or frame); everything else is core.
function(cadrelle_split_sources root core_var gui_var)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${root}/*.cpp" "${root}/*.h")
  set(core "")
  set(gui "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel "${root}" "${f}")
    get_filename_component(name "${f}" NAME)
    if(rel MATCHES "(^|/)(ui|widgets|dataware)/" OR name MATCHES "^Tf")
      list(APPEND gui "${f}")
    elseif(NOT rel STREQUAL "main.cpp")
      list(APPEND core "${f}")
    endif()
  endforeach()
  set(${core_var} "${core}" PARENT_SCOPE)
  set(${gui_var} "${gui}" PARENT_SCOPE)
endfunction()
