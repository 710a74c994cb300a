#pragma once
// Annex VIII-M: the movement of pure and blended biofuel of one product
// (B00 or AEA) and its percentages by state of origin. Quadros 1, 2.1 and
// 2.2 (TBA8MQ1, TBA8MQ21, TBA8MQ22, read by product without the ID);
// quadros 3.1 and 3.2, the receipts per supplier (TBA8MQ3H, TBA8MQ3D) split
// by the states of origin of each invoice line; quadros 4.1 and 4.2, the
// exits by destination (TBA8MQ41, TBA8MQ42).

#include "QNClaGetPercUF.h"
#include "QNRelAnexoM.h"

#include <array>

class TClaViewA8M : public TViewAnexoM {
public:
    TClaViewA8M() : TViewAnexoM("TClaViewA8M") {}

protected:
    void Quadros() override;

private:
    // The quantities of one state, national and imported.
    struct TRecTotUF {
        QString UF;
        double NacQtd = 0, ImpQtd = 0;
    };
    using TTotUF = std::array<TRecTotUF, 28>;
    struct TTot3 {
        double Qtd = 0, QtdA = 0, QtdB = 0;
    };
    struct TLayout3;

    void AbrePorProduto(const QString& tabela);
    void Quadro1();
    void CabecalhoQ21();
    void Quadro21();
    void CabecalhoQ22();
    void Quadro22();
    void Quadro3(const TLayout3& l);
    void CabecalhoRemetente(const TLayout3& l, const QString& cnpj, const QString& ie, const QString& uf);
    void LinhasNota(const TLayout3& l, TTot3& remetente, TTot3& periodo, TTotUF& ufRemetente, TTotUF& ufPeriodo);
    void Totais(const TLayout3& l, const QString& rotulo, const TTot3& t, const TTotUF& uf);
    void Quadro4();

    TClaGetPercUF ClaGetPercUF;
    TTotUF FTotUFPeriodo31;
    TTot3 FTotPeriodo31;
};
