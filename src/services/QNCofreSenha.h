#pragma once
// The user's saved servlet passwords, kept outside the databases: one file
// per name in the user's configuration folder, enciphered with AES-256-GCM
// under a random key held in a file of its own. Both kinds of file, and the
// folder when it is made here, are readable only by their owner. The folder
// is [Login] PastaSenhas of the settings, or "quarn-ctb" in the user's
// configuration folder when that is empty.

#include <QString>

QString GetPastaSenhas();

// Saves the password under the name (letters, digits and "_" only), bound
// to the context: it reads back only with the same name and context. False
// when it could not be written (nothing half written stays).
bool GravaSenhaSalva(const QString& nome, const QString& contexto, const QString& senha);
// False, with senha empty, when nothing is saved under the name or the file
// does not decipher with this key and context.
bool LeSenhaSalva(const QString& nome, const QString& contexto, QString& senha);
