# Helpers shared by every target of the project.

# Warnings for our own code only; errors with TOLVARANE_WERROR.
function(app_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(TOLVARANE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Every target its usage requirements reach through `libs` (compile-time
# requirements only: link-only entries carry no headers or defines).
function(_app_usage_closure out)
  set(seen "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<" OR NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(deps ${item} INTERFACE_LINK_LIBRARIES)
    if(deps)
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The Qt and QCoro headers worth precompiling for a target whose usage closure
# is `closure`: only modules the target may include.
function(_app_pch_headers out closure)
  set(headers
    <QByteArray> <QDateTime> <QDebug> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject>
    <QJsonValue> <QList> <QMap> <QObject> <QPointer> <QString> <QStringList> <QVariant>
    <functional> <memory> <optional>)
  if(Qt6::Network IN_LIST closure)
    list(APPEND headers <QNetworkReply> <QNetworkRequest> <QUrl>)
  endif()
  if(Qt6::Sql IN_LIST closure)
    list(APPEND headers <QSqlDatabase> <QSqlError> <QSqlQuery>)
  endif()
  if(Qt6::Widgets IN_LIST closure)
    list(APPEND headers <QApplication> <QLabel> <QPainter> <QVBoxLayout> <QWidget>)
  elseif(Qt6::Gui IN_LIST closure)
    list(APPEND headers <QColor> <QImage> <QPainter>)
  endif()
  if(QCoro6::Core IN_LIST closure)
    list(APPEND headers <QCoro/QCoroTask>)
  endif()
  if(QCoro6::Network IN_LIST closure)
    list(APPEND headers <QCoro/QCoroNetworkReply>)
  endif()
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Libraries with a few sources share one translation unit per batch when unity
# builds are on (TOLVARANE_UNITY); a library whose sources clash in one unit
# (file-local helpers of the same name) sets UNITY_BUILD OFF after the call.
option(TOLVARANE_UNITY "Unity builds of the libraries" OFF)

# app_add_library(app_core SOURCES a.cpp a.h ... LIBS ... PUBLIC_LIBS ...):
# PUBLIC_LIBS are what the library's headers include, LIBS what only its
# sources include.
function(app_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_LIBS})
  app_warnings(${name})
  # A precompiled header pays off from three sources on.
  set(units ${ARG_SOURCES})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  list(LENGTH units unitCount)
  if(unitCount GREATER_EQUAL 3)
    _app_usage_closure(closure ${ARG_PUBLIC_LIBS} ${ARG_LIBS})
    _app_pch_headers(headers "${closure}")
    target_precompile_headers(${name} PRIVATE ${headers})
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${TOLVARANE_UNITY} UNITY_BUILD_BATCH_SIZE 8)
  if(TOLVARANE_UNITY)
    # GCC takes file-local types of an included unit for ones from a header.
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Tests of one folder that see the same Qt modules share one precompiled
# header: QtTest's headers read the folder-specific test defines and the
# GUI/widget modules, so a header made elsewhere would not fit.
function(_app_test_pch out libs)
  _app_usage_closure(closure app_testsupport Qt6::Test ${libs})
  set(kind core)
  set(kindLibs app_testsupport Qt6::Test)
  if(Qt6::Widgets IN_LIST closure)
    set(kind widgets)
    list(APPEND kindLibs Qt6::Widgets)
  elseif(Qt6::Gui IN_LIST closure)
    set(kind gui)
    list(APPEND kindLibs Qt6::Gui)
  endif()
  if(QCoro6::Core IN_LIST closure)
    list(APPEND kindLibs QCoro6::Core)
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${folder}" folder)
  set(pch app_pch_${folder}_${kind})
  if(QCoro6::Core IN_LIST closure)
    string(APPEND pch _coro)
  endif()
  if(NOT TARGET ${pch})
    add_library(${pch} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pchunit.cpp)
    target_link_libraries(${pch} PRIVATE ${kindLibs})
    app_warnings(${pch})
    _app_usage_closure(pchClosure ${kindLibs})
    _app_pch_headers(headers "${pchClosure}")
    target_precompile_headers(${pch} PRIVATE ${headers} <QSignalSpy> <QTest> <QtTest>)
  endif()
  set(${out} ${pch} PARENT_SCOPE)
endfunction()

# app_add_test(tst_name LIBS app_core ...): tests/<subsystem>/tst_name.cpp as one
# QtTest executable, run headless.
# Test data (each test's SQLite file, preferences and stand-in state) sits on a
# memory-backed folder where the machine has one: on a loaded host the disk's
# syncs, not the tests, would set the suite's pace. A process killed by a test
# still leaves its files as a crash leaves them; no test is about a power cut.
if(NOT DEFINED TOLVARANE_TEST_TMPDIR)
  set(TOLVARANE_TEST_TMPDIR "")
  if(IS_DIRECTORY /dev/shm)
    set(TOLVARANE_TEST_TMPDIR /dev/shm)
  endif()
endif()

function(app_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${name}.cpp ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE app_testsupport ${ARG_LIBS} Qt6::Test)
  app_warnings(${name})
  _app_test_pch(pch "${ARG_LIBS}")
  target_precompile_headers(${name} REUSE_FROM ${pch})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(TOLVARANE_SANITIZE)
    # The sanitizers run a test several times slower: the merge tests alone
    # take most of the usual limit on a loaded machine.
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TOLVARANE_SOURCE_DIR=${PROJECT_SOURCE_DIR};QT_LOGGING_RULES=tolvarane.*.debug=true")
  if(TOLVARANE_TEST_TMPDIR)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "TMPDIR=${TOLVARANE_TEST_TMPDIR}")
  endif()
endfunction()
