#pragma once
// Annex header cells: what an annex view puts in header lines 1 to 6 of
// every page. The renderers draw them under the header lines.

#include <QList>
#include <QString>

struct TRegCabAnexo {
    int Linha = 0;   // header line, 1 to 6
    int Coluna = 0;  // 1-based character column
    int ID = 0;      // place of the cell within its line, from 1
    bool IsBold = false;
    QString Text;
};

class TClaCabAnexo {
public:
    void Clear();
    // A second cell at the same line and column is not added (the first stays).
    void Add(int aLinha, int aColuna, bool aIsBold, const QString& aText);
    // Empties Get; true when the line has a cell with that ID, copied into Get.
    bool Find(int aLinha, int aID);
    const TRegCabAnexo& Get() const { return FReg; }
    int Count() const { return int(FX.size()); }

private:
    QList<TRegCabAnexo> FX;
    TRegCabAnexo FReg;
    int FID = 0;
};

// The program-wide cells; they stay until the next Clear.
extern TClaCabAnexo ClaCabAnexo;
