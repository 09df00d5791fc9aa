# Helpers shared by every target of the project.

# Warnings for our own code only.
function(app_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# app_add_library(app_core SOURCES a.cpp a.h ... LIBS ...)
function(app_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
  app_warnings(${name})
endfunction()

# app_add_test(tst_name LIBS app_core ...): tests/<subsystem>/tst_name.cpp as one
# QtTest executable, run headless.
function(app_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${name}.cpp ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE app_testsupport ${ARG_LIBS} Qt6::Test)
  app_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVARANE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
