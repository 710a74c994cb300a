#pragma once
// Strip across the top of the main window naming the open informant.

#include <QFrame>

class QLabel;

class TClaPanelCTB : public QFrame {
    Q_OBJECT
public:
    explicit TClaPanelCTB(QWidget* owner);
    void Atualizar(const QString& aUF, const QString& aIE, const QString& aCNPJ, const QString& aCPF,
                   const QString& aRazSocial);
    void Clear();

    QLabel *FLabelUF, *FLabelCNPJ, *FLabelIE, *FUF, *FCNPJ, *FIE, *FRazSocial;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void Posiciona();
};
