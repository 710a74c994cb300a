/*
 * Keeps header cells in the order they were added. Add numbers each cell by its place within its
 * line. Find looks a cell up by line and number and copies it into FReg for Get.
 */
#include "QNReportCabAnexo.h"

TClaCabAnexo ClaCabAnexo;

void TClaCabAnexo::Clear()
{
    FX.clear();
    FReg = TRegCabAnexo();
    FID = 0;
}

void TClaCabAnexo::Add(int aLinha, int aColuna, bool aIsBold, const QString& aText)
{
    int naLinha = 0;
    for (const auto& r : FX) {
        if (r.Linha != aLinha)
            continue;
        if (r.Coluna == aColuna)
            return;
        ++naLinha;
    }
    FID = naLinha + 1;
    FX.append({aLinha, aColuna, FID, aIsBold, aText});
}

bool TClaCabAnexo::Find(int aLinha, int aID)
{
    FReg = TRegCabAnexo();
    for (const auto& r : FX)
        if (r.Linha == aLinha && r.ID == aID) {
            FReg = r;
            return true;
        }
    return false;
}
