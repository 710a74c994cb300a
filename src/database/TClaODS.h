#pragma once
// On-disk structure (ODS) of a database file, as the engine's header tool
// reports it.

#include <QString>
#include <QStringList>

class TClaODS {
public:
    // "11", "12", "13.0", "13.1" or another version text; empty, after an
    // error box, when it cannot be told.
    static QString GetODS(const QString& filename);

    // The ODS found in the header tool's output lines, in the same form;
    // empty when no line gives it.
    static QString LeODS(const QStringList& linhas);
};
