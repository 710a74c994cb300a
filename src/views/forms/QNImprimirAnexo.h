#pragma once
// "Imprimir Anexos": the annex instances of the informant database with a
// mark each; the marked ones written to PDF files in one batch, or one shown
// in the preview. Writes nothing to any database.

#include "QNFormListaAnexos.h"

class TFormImprimirAnexo : public TFormListaAnexos {
    Q_OBJECT
public:
    explicit TFormImprimirAnexo(QWidget* parent = nullptr);

    QPushButton* SpeedButtonMarcarTodos;
    QPushButton* SpeedButtonDesmarcarTodos;
    QPushButton* SpeedButtonVisualizar;
    QPushButton* SpeedButtonPDF;
    QPushButton* SpeedButtonCancelar;

    void SpeedButtonMarcarTodosClick() { Marca(QStringLiteral("S")); }
    void SpeedButtonDesmarcarTodosClick() { Marca(QStringLiteral("N")); }
    // A click on a cell: in the USAR column it turns the row's mark.
    void DBGridCellClick(int coluna);
    void SpeedButtonVisualizarClick();
    void SpeedButtonPDFClick();

protected:
    void Pesquisa() override;

private:
    void Marca(const QString& valor);
    void MostraContagem();
};
