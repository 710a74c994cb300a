/*
 * Keeps the CFOP codes and descriptions read from a "|"-separated file, in file order. Lookups
 * scan the list for an exact, case-sensitive match on the code.
 */
#include "QNClaCFOP.h"

#include "QNClaParser.h"
#include "QNClaPath.h"

#include <QFileInfo>

TClaCFOP::TClaCFOP() { Carrega(TClaPath::GetTabelas() + QStringLiteral("TABCFOP.TXT")); }

TClaCFOP::TClaCFOP(const QString& arquivo) { Carrega(arquivo); }

void TClaCFOP::Carrega(const QString& arquivo)
{
    // A missing file leaves FData empty, so every lookup misses.
    if (!QFileInfo::exists(arquivo))
        return;
    TClaParser parser;
    parser.ResetFile(arquivo, u'|');
    while (parser.GetNextLine())
        FData.append({parser.GetString(0), parser.GetString(1)});
    parser.CloseFile();
}

QString TClaCFOP::GetDescricao(const QString& Codigo) const
{
    for (const auto& item : FData)
        if (item.Codigo == Codigo)
            return item.Descricao;
    return {};
}

bool TClaCFOP::ExisteCFOP(const QString& Codigo) const
{
    for (const auto& item : FData)
        if (item.Codigo == Codigo)
            return true;
    return false;
}
