# Precompiled headers: every translation unit spends most of its compile time in the same Qt, QCoro
# and GoogleTest headers. Only headers from Debian packages go in, never the project's own: a change
# to one of ours must not rebuild every file.
option(TARVELO_PCH "Precompile the Qt, QCoro and GoogleTest headers" ON)

set(TARVELO_PCH_STANDARD
  <algorithm> <functional> <memory> <optional> <string> <utility> <variant> <vector>)
set(TARVELO_PCH_QT
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo>
  <QtCore/QHash> <QtCore/QJsonDocument> <QtCore/QJsonObject> <QtCore/QList> <QtCore/QLocale>
  <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer>
  <QtGui/QColor> <QtGui/QPainter>
  <QtWidgets/QHBoxLayout> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QPushButton>
  <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>
  <QCoro/QCoroTask> <QCoro/QCoroFuture>)
set(TARVELO_PCH_TESTS
  <gtest/gtest.h> <gmock/gmock.h> <QtTest/QTest> <QtTest/QSignalSpy> <QtCore/QTemporaryDir>
  <QtCore/QProcess>)

# The library's set, reused by the launcher. GCC takes a precompiled header only where every
# macro defined when it was made is defined alike, so the library goes without CMake's export
# macro (tarvelo_app_EXPORTS), which nothing reads.
function(tarvelo_precompile_library target)
  if(TARVELO_PCH)
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    target_precompile_headers(${target} PRIVATE ${TARVELO_PCH_STANDARD} ${TARVELO_PCH_QT})
  endif()
endfunction()

# The library's set is made with the definitions of every module the library links, the keyring's
# D-Bus among them: a program that reuses it and does not link that module defines it alike.
function(tarvelo_reuse_library_headers target)
  if(TARVELO_PCH)
    target_compile_definitions(${target} PRIVATE QT_DBUS_LIB)
    target_precompile_headers(${target} REUSE_FROM tarvelo-app)
  endif()
endfunction()

# The test support library makes the tests' set once; every test program reuses it, since their
# flags are the same (they only add definitions, which GCC allows). Qt's test module defines its
# folders (QT_TESTCASE_BUILDDIR, QT_TESTCASE_SOURCEDIR) differently for each test program, and GCC
# refuses a precompiled header made with another value, so they go: no test looks its data up
# with QFINDTESTDATA, and the GoogleTest main is not QTEST_MAIN.
function(tarvelo_precompile_test_support target)
  if(TARVELO_PCH)
    target_compile_options(${target} PUBLIC -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
    target_precompile_headers(${target} PRIVATE
      ${TARVELO_PCH_STANDARD} ${TARVELO_PCH_QT} ${TARVELO_PCH_TESTS})
  endif()
endfunction()

function(tarvelo_reuse_test_headers target)
  if(TARVELO_PCH)
    target_precompile_headers(${target} REUSE_FROM tarvelo-test-support)
  endif()
endfunction()
