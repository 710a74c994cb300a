#pragma once
// Read-only view of a text file of any size: fixed-pitch font, caret,
// selection and scrolling. Only the lines on screen are read.

#include "QNArquivoTexto.h"

#include <QAbstractScrollArea>

class TVisorArquivo : public QAbstractScrollArea {
    Q_OBJECT
public:
    using TPos = TClaArquivoTexto::TPos;

    explicit TVisorArquivo(QWidget* parent = nullptr);

    bool Abre(const QString& nome, const TClaArquivoTexto::TProgresso& progresso = {});
    void Fecha();
    const TClaArquivoTexto& Arquivo() const { return FArquivo; }
    qint64 Linhas() const { return FArquivo.Linhas(); }

    TPos Caret() const { return FCaret; }
    TPos Ancora() const { return FAncora; }
    bool TemSelecao() const { return FCaret != FAncora; }
    TPos InicioSelecao() const { return std::min(FCaret, FAncora); }
    TPos FimSelecao() const { return std::max(FCaret, FAncora); }
    // Moves the caret (kept inside the text) and brings it into view; with
    // estende the selection runs from the anchor to the new place.
    void SetCaret(const TPos& pos, bool estende = false);
    void Seleciona(const TPos& ancora, const TPos& caret);

    qint64 PrimeiraLinha() const;
    int LinhasVisiveis() const;

signals:
    void PosicaoMudou();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    TPos Ajusta(TPos pos) const;
    TPos PosicaoNoPonto(const QPoint& ponto) const;
    void AtualizaBarras();
    void GaranteVisivel();
    int AlturaLinha() const;
    int LarguraCaractere() const;
    int ColunasVisiveis() const;

    TClaArquivoTexto FArquivo;
    TPos FCaret;
    TPos FAncora;
};
