/*
 * Turns a fixed table of libraries into one plain text. text() walks the table in its written
 * order and formats each row the same way, so a new library needs only a new row. Nothing is kept
 * between calls: the string is built afresh each time.
 */
#include "features/about/data/third_party_licences.h"

namespace {

// The members are pointers to string literals, which live as long as the program, so the table can
// be constexpr and owns no memory. Conversion to QString waits until text().
struct Library {
    const char *name;
    const char *licence;
    const char *notice;
};

// Each library with its licence and the notice its licence asks to pass on.
constexpr Library libraries[] = {
    {"Qt 6 (Core, Gui, Widgets, Network, Concurrent, PrintSupport, Charts)", "GNU LGPL version 3",
     "Copyright (C) The Qt Company Ltd. et autres contributeurs. Qt est utilise sous la licence GNU Lesser General Public "
     "License version 3, liee dynamiquement: vous pouvez remplacer les bibliotheques Qt par une version modifiee. Le code source "
     "de Qt et le texte de la licence se trouvent sur qt.io et dans les paquets source de votre distribution."},
    {"QCoro", "MIT", "Copyright (c) Daniel Vratil et contributeurs. Permission is hereby granted, free of charge, to any person obtaining "
                     "a copy of this software, to deal in the Software without restriction, provided the copyright notice and this "
                     "permission notice are included in all copies. THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND."},
    {"SQLite", "domaine public", "L'auteur a place le code de SQLite dans le domaine public."},
    {"libserialport (sigrok)", "GNU LGPL version 3 ou ulterieure",
     "Copyright (C) Martin Ling, Uwe Hermann, Aurelien Jacobs et autres. Utilisee sous la GNU Lesser General Public License, "
     "liee dynamiquement; son code source est disponible aupres du projet sigrok."},
    {"QtKeychain", "BSD (modifiee, 2 clauses)", "Copyright (C) Frank Osterfeld et contributeurs. Redistribution and use in source and "
                                                "binary forms are permitted provided the copyright notice, this list of conditions and "
                                                "the disclaimer are retained."},
    {"libsodium", "ISC", "Copyright (c) 2013-2024 Frank Denis. Permission to use, copy, modify, and/or distribute this software for "
                         "any purpose with or without fee is hereby granted, provided that the above copyright notice and this "
                         "permission notice appear in all copies."},
    {"OpenSSL (libcrypto)", "Apache License 2.0", "Copyright (c) The OpenSSL Project Authors. Licensed under the Apache License, "
                                                  "Version 2.0; you may obtain a copy of the License at apache.org/licenses/LICENSE-2.0."},
    {"Material Icons (Google)", "Apache License 2.0", "Copyright Google LLC. Licensed under the Apache License, Version 2.0."},
};

} // namespace

// The SQLite row, for example, gives "SQLite - domaine public", a line break, two spaces and its
// notice, then an empty line before the next library.
QString ThirdPartyLicences::text()
{
    QString text;
    // The loop takes its length from the array itself, so there is no count to keep in step with
    // the rows.
    for (const Library &library : libraries) {
        text += QString::fromUtf8(library.name) + QStringLiteral(" - ") + QString::fromUtf8(library.licence) + QLatin1Char('\n')
                + QStringLiteral("  ") + QString::fromUtf8(library.notice) + QStringLiteral("\n\n");
    }
    // Removes the line break and the empty line left after the last notice; a caller that wants a
    // final line break adds it, as AboutText::compose does.
    return text.trimmed();
}
