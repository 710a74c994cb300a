#include "QNMaCTB.h"

#include "QNClaPath.h"
#include "QNConfig.h"
#include "QNForm.h"
#include "QNFerramentas.h"
#include "QNUtil.h"
#include "QNVar.h"

#include <QMenu>

TMainFormCTB::TMainFormCTB(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainFormCTB"));
    ZeraVarGlobal();
    VarGlobal.FileNameXML = TClaPath::GetTemp() + QStringLiteral("temp.xml");
    VarGlobal.SystemName = GetTituloSistema();
    VarGlobal.Header.UF = QStringLiteral("MG");
    VarGlobal.sServletPath = TClaConfig::Valor(QStringLiteral("Servlet/Endereco"));
    setWindowTitle(GetTituloSistema());
    resize(1024, 700);

    auto* popup = new QMenu(this);
    popup->addAction(QStringLiteral("Calculadora"), this, [this] { MostraCalculadora(this); });
    popup->addAction(QStringLiteral("Calendário"), this, [this] { MostraCalendario(this); });
    SetPopupMenu(this, popup);
}

TMainFormCTB::~TMainFormCTB() = default;
