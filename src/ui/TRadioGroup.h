#pragma once
// A captioned group of radio buttons, one per item, with the index of the
// chosen one (-1 when none is); the group is left as a whole.

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& itens, QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int indice);
    QRadioButton* Botao(int indice) const;
    int Count() const;

signals:
    // The user chose an item.
    void Click(int indice);

private:
    QButtonGroup* FGrupo;
};
