#include "features/about/data/build_info.h"

#include <QtGlobal>

// TARVELO_VERSION and TARVELO_BUILD_TYPE are given to this file alone by app/CMakeLists.txt, so a
// change of version rebuilds one file.
#ifndef TARVELO_VERSION
#define TARVELO_VERSION "inconnue"
#endif
#ifndef TARVELO_BUILD_TYPE
#define TARVELO_BUILD_TYPE ""
#endif

namespace {

QString compiler()
{
#if defined(__clang__)
    return QStringLiteral("Clang ") + QStringLiteral(__clang_version__);
#elif defined(__GNUC__)
    return QStringLiteral("GCC %1.%2.%3").arg(__GNUC__).arg(__GNUC_MINOR__).arg(__GNUC_PATCHLEVEL__);
#else
    return QStringLiteral("compilateur inconnu");
#endif
}

} // namespace

QString BuildInfo::version()
{
    return QStringLiteral(TARVELO_VERSION);
}

QString BuildInfo::build()
{
    const QString type = QStringLiteral(TARVELO_BUILD_TYPE).isEmpty() ? QStringLiteral("type non precise") : QStringLiteral(TARVELO_BUILD_TYPE);
    return QStringLiteral("%1, %2, Qt %3 (execute avec Qt %4)").arg(type, compiler(), QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
}
