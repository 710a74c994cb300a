#pragma once
// "Consultar Anexos": the annex instances of the informant database, filtered
// by month, annex and product, and the view of the chosen one in the preview.
// Reads only; writes nothing to any database.

#include "QNFormListaAnexos.h"

class TFormConsAnexoCTB : public TFormListaAnexos {
    Q_OBJECT
public:
    explicit TFormConsAnexoCTB(QWidget* parent = nullptr);

    QPushButton* SpeedButtonVerAnexo;
    QPushButton* SpeedButtonXML;
    QPushButton* SpeedButtonFechar;

    void SpeedButtonVerAnexoClick();

    // The annex names of the annex combo ("Anexo " and the title) and their
    // codes: the rows of the annex catalogue, in its order.
    static const QList<QPair<QString, QString>>& TiposAnexo();

protected:
    void Pesquisa() override;
};

// Anexos > Consultar: the window when the informant database holds annexes,
// otherwise the box that asks for the generation first.
void AbreConsultaAnexos(QWidget* owner);
