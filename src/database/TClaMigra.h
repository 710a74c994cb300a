#pragma once
// Brings a database file written by an older engine to the current one,
// before the program connects to it.

#include <QString>
#include <functional>

class TClaMigra {
public:
    // False only when the file's ODS cannot be told. A file of the current
    // ODS, of a newer one or of an unknown one is left as it is; an older
    // file is converted, and the answer is true whatever the conversion's
    // outcome (a failed one leaves the file as it was and the user told).
    static bool Execute(const QString& filename);

    // Converts the file by backup and restore: in the log window when one
    // was installed (DefineConversor), else with the hourglass only.
    static void UpdateToFB5(const QString& filename, const QString& ods);

    // The window that shows a conversion; returns the previous one.
    using TConversor = std::function<void(const QString& filename, const QString& ods)>;
    static TConversor DefineConversor(TConversor conversor);
};
