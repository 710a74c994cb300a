#pragma once
// Lookups and fixed rules over the domain tables (QNTabelas.h): states and
// their regions, names, tax administrations and IE masks; categories; product
// codes, groups and labels; the interstate ICMS rate; the free-trade-area
// municipalities. Lookups compare the whole text exactly (case counts, no
// trimming) and take the first matching row; only IsUF upper-cases its text.

#include "QNTabelas.h"

#include <QString>

// Regions of RegiaoUF.
enum TRegiaoUF { rgCentroOeste = 0, rgNorte = 1, rgNordeste = 2, rgSudeste = 3, rgSul = 4 };

// One of the 28 codes of ArrayOfUF ("EX" included), after upper-casing.
bool IsUF(const QString& uf);

bool IsCategoria(const QString& codigo);
int IndiceCategoria(const QString& codigo);            // 0-12, -1 when absent
int IndiceCategoriaInformante(const QString& codigo);  // 0-2, -1 when absent
QString GetDescCategoria(const QString& codigo);
QString GetDescricaoCategoria(const QString& codigo);

QString GetGrupoProduto(const QString& codigo);       // five-digit code
QString GetGrupoProdutoANP(const QString& codigo);    // nine-digit code
QString GetSiglaProdutoReg45(const QString& codigo);  // ad-rem abbreviation
QString GetSiglaProdutoReg47(const QString& codigo);  // "GPN" or empty
bool IsProdutoBXD(const QString& codigo);
bool IsProdutoB100(const QString& codigo);
bool IsGasolinaOuDiesel(const QString& grupo);

// "GSL GASOLINA" and the like, for screens and reports; empty when unknown.
QString GetDescProduto(const QString& grupo);
// Short column label of a group; empty when unknown or when it has none.
QString GetDescResumidaProduto(const QString& grupo);

// Region of one of the 27 states; any other code, "EX" included, is Southeast.
int RegiaoUF(const QString& uf);

// Interstate ICMS rate in percent: 4 for imported products (99610, 64433),
// 12 from ES, 7 from the Southeast or South to the other regions or to ES,
// otherwise 12.
double GetAliqInterestadual(const QString& ufOrigem, const QString& ufDestino,
                            const QString& produto);

QString GetNomeUF(const QString& uf);
QString GetMascaraIE(const QString& uf);
// The trimmed IE laid into its state's mask (an eight-character BA number gets
// a leading "0" first), trimmed again.
QString FormataIE(const QString& uf, const QString& ie);

// Free-trade-area municipality of AP, AM, RO, RR or AC. The name is trimmed
// and its letters a-z upper-cased; accented letters keep their case.
bool IsMunicipioALC(const QString& municipio, const QString& uf);

// <root>/brasao/<UF>brasao.jpg when it exists, else <root>/brasao/brbrasil.jpg
// when that exists, else empty. Only a code of ArrayOfUF names a state file.
QString GetArquivoBrasao(const QString& uf);

// Name of the state's tax administration in report page headings: for the PDF
// writer and for the page preview. Empty for a code outside the 27 states.
QString GetNomeSecretaria(const QString& uf);
QString GetNomeSecretariaPreview(const QString& uf);

// Picks the register-45 product whose code equals the trimmed code (row codes
// trimmed too): its code, description and unit go to VarGlobal.produto,
// .descricao and .unidade, and VarGlobal.SelecionouProduto becomes true.
// False, and nothing changed, when no row matches.
bool SelecionaProdutoReg45(const QString& codigo);

// ---------------------------------------------------------------- open informant and annex header

// Empties every field of VarGlobal.Informante.
void LimpaInformante();
// Empties the nine fields of VarGlobal.SelRegForCli.
void LimpaSelRegForCli();

// ---------------------------------------------------------------- messages of the rate and ICMS checks

// "Valores divergentes: ..." with both values as "###,###,##0.00", one per line.
QString MsgIcmsDivergente(double informado, double calculado);
// "Alíqutoa Ad Rem deve estar entre x e y", the rates as "##0.0000", trimmed.
QString MsgFaixaAliqAdRem(double menor, double maior);
// Text of an import irregularity line comparing the two ICMS values.
QString MsgIcmsInformadoCalculado(double informado, double calculado);

// Document line of a report heading: CPF (11 characters) or CNPJ with its
// mask, then at column 40 the IE in its state's mask ("ISENTO", any case, as
// given).
QString LinhaDocumento(const QString& documento, const QString& ie, const QString& uf);

// ---------------------------------------------------------------- file names

// Folder of the annex PDF files: "RelAnexoPDF" in the user's home folder,
// created with any missing parent.
QString GetDirRelAnexoPDF();
// PDF file of the current annex instance (VarGlobal.Header) for an annex
// code; empty for a blank code. Each part taken from the header keeps its
// letters and digits, anything else becoming "_", so the file always lies in
// the folder of GetDirRelAnexoPDF.
QString GetNomeArquivoPDFAnexo(const QString& codigo);
// Local receipt file of a month (mmyyyy) of the open informant, in Temp.
QString GetNomeArquivoRecibo(const QString& periodo);
