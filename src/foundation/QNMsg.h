#pragma once
// Message boxes with the program's fixed captions. They go through the
// interaction seam, so they also run headless.

#include <QString>

void MsgErro(const QString& texto);        // caption "Erro"
void MsgInformacao(const QString& texto);  // caption "Informação"
bool MsgConfirma(const QString& texto);    // caption "Confirmação", Yes/No, true on Yes
bool MsgContinua(const QString& texto);    // texto + "\r\rContinua?"
