// The floor of the import: reads and splits the movement file and inserts its
// record-40 lines into TBNF through the Firebird object API alone (no Qt, no
// data layer), with one prepared INSERT, the import's transaction options (read
// committed, no undo log, one transaction) and the table's indexes switched
// off before and on after. Started by bench_importacao_movimento with the
// engine settings of the program (FIREBIRD, FIREBIRD_LOCK).
//
// Usage: bench_piso_importacao <database> <movement file>; prints the
// seconds it took and the rows inserted.

#include <firebird/Interface.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Firebird;

// The Firebird entry point is fetched once at static initialisation, and every status, provider
// and utility object in this program comes from it.
IMaster* master = fb_get_master_interface();



// Fields of a line split at commas (the bench file has no quotes).
void Separa(const std::string& linha, std::vector<std::string>& campos)
{
    // The caller's vector is reused from line to line, so it is emptied first rather than appended
    // to.
    campos.clear();
    size_t inicio = 0;
    for (;;) {
        const size_t fim = linha.find(',', inicio);
        // A missing comma takes the rest of the line as the last field. An empty line gives one
        // empty field, and "a,,b" gives three fields: "a", "", "b".
        campos.emplace_back(linha, inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        if (fim == std::string::npos)
            break;
        inicio = fim + 1;
    }
}

// A decimal text as an integer scaled by 10^casas, rounded half away from zero.
long long Escalado(const std::string& texto, int casas)
{
    // Text that is not a number parses as 0, so a blank field is stored as zero rather than
    // rejected.
    const double v = std::strtod(texto.c_str(), nullptr);
    double f = 1;
    for (int i = 0; i < casas; ++i)
        f *= 10;
    // Example: "1.2345" with casas 3 gives 1234.5, and adding 0.5 then truncating gives 1235.
    // "-1.2345" gives -1235.
    const double x = v * f;
    return static_cast<long long>(x < 0 ? x - 0.5 : x + 0.5);
}

// YYYYMMDD as the engine's day number (days since 17/11/1858).
ISC_DATE Data(const std::string& t)
{
    const int a = std::atoi(t.substr(0, 4).c_str()), m = std::atoi(t.substr(4, 2).c_str()),
              d = std::atoi(t.substr(6, 2).c_str());
    // January and February count as months 13 and 14 of the year before, so the leap day falls at
    // the end of the counted year.
    const int y = a - (m <= 2), mm = m <= 2 ? m + 12 : m;
    // Example: "20230501" gives y 2023 and mm 5. The sum 738395 + 505 - 20 + 5 + 61 + 1 is 738947,
    // minus 678882 gives day 60065.
    const long dias = 365L * y + y / 4 - y / 100 + y / 400 + (153 * (mm - 3) + 2) / 5 + d - 678882;
    return static_cast<ISC_DATE>(dias);
}

// The derived quantity of gasoline A of the bench's products (27 % anhydrous
// ethanol in force).
double QtdGasA(const std::string& produto, double qtd)
{
    if (produto == "62154")
        return qtd * 0.73;
    if (produto == "62006" || produto == "64300")
        return qtd;
    if (produto == "64475" || produto == "64483")
        return qtd * 0.98;
    // Any product not listed here gets a derived quantity of 0.
    return 0;
}

// Runs one statement in dialect 3 in its own transaction and commits it. The ALTER INDEX
// statements therefore take effect one by one before the import transaction starts.
void Executa(IAttachment* att, ThrowStatusWrapper& st, const std::string& sql)
{
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    att->execute(&st, tra, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    tra->commit(&st);
}

// Returns the names of every index on TBNF, whether active or not, so the same list can switch
// them off and back on.
std::vector<std::string> Indices(IAttachment* att, ThrowStatusWrapper& st)
{
    std::vector<std::string> nomes;
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    IStatement* stmt = att->prepare(&st, tra, 0,
                                    "SELECT CAST(TRIM(RDB$INDEX_NAME) AS VARCHAR(63)) FROM RDB$INDICES "
                                    "WHERE RDB$RELATION_NAME = 'TBNF'",
                                    3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = stmt->getOutputMetadata(&st);
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
    // The output is a VARCHAR, laid out as a 2-byte length followed by the characters. Reading the
    // length prefix keeps the trimmed name exact.
    while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
        const unsigned char* p = buf.data() + meta->getOffset(&st, 0);
        const unsigned short n = *reinterpret_cast<const unsigned short*>(p);
        nomes.emplace_back(reinterpret_cast<const char*>(p + 2), n);
    }
    rs->close(&st);
    stmt->free(&st);
    meta->release();
    tra->commit(&st);
    return nomes;
}

const char* const Colunas[] = {"MESANOAPU", "CNPJ",     "IE",        "UF",        "DTEMISSAO",  "MODELO",   "SERIE",
                               "NUMNF",     "CFOP",     "TIPOFRETE", "CNPJFRETE", "UFFRETE",    "PLACA1",   "PLACA2",
                               "PLACA3",    "PRODUTO",  "QTD",       "VLRPROD",   "QTDGASA",    "TIPOINF",  "VLRBCST",
                               "VLRICMSST", "VLRPARTIDA", "TABALIQ", "TABVLRBCST", "TABICMSST", "UFCONSUMO"};
constexpr unsigned QtdColunas = sizeof(Colunas) / sizeof(Colunas[0]);

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "uso: %s <banco> <arquivo>\n", argv[0]);
        return 2;
    }
    const auto inicio = std::chrono::steady_clock::now();
    ThrowStatusWrapper st(master->getStatus());
    long long linhas = 0;
    try {
        IProvider* prov = master->getDispatcher();
        IXpbBuilder* dpb = master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertString(&st, isc_dpb_lc_ctype, "ISO8859_1");
        IAttachment* att = prov->attachDatabase(&st, argv[1], dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();

        // With the indexes inactive, each insert skips index maintenance. Reactivating them at the
        // end rebuilds each index once.
        const std::vector<std::string> indices = Indices(att, st);
        for (const std::string& i : indices)
            Executa(att, st, "ALTER INDEX " + i + " INACTIVE");

        std::string sql = "INSERT INTO TBNF (";
        std::string marcas;
        // Builds one column list and a matching "?" list. The single statement is prepared once
        // and executed for every row.
        for (unsigned i = 0; i < QtdColunas; ++i) {
            sql += std::string(i ? ", " : "") + Colunas[i];
            marcas += i ? ", ?" : "?";
        }
        sql += ") VALUES (" + marcas + ")";
        // Read committed with record versions, no waiting on locks, and no automatic undo log for
        // the whole import transaction.
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write,  isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_nowait, isc_tpb_no_auto_undo};
        ITransaction* tra = att->startTransaction(&st, sizeof(tpb), tpb);
        IStatement* stmt = att->prepare(&st, tra, 0, sql.c_str(), 3, 0);
        IMessageMetadata* meta = stmt->getInputMetadata(&st);
        std::vector<unsigned> tipos(QtdColunas), offsets(QtdColunas), nulos(QtdColunas), tamanhos(QtdColunas);
        std::vector<int> escalas(QtdColunas);
        for (unsigned i = 0; i < QtdColunas; ++i) {
            // Clearing the low bit removes the nullable flag, so one case in the switch covers
            // both forms of each type.
            tipos[i] = meta->getType(&st, i) & ~1u;
            offsets[i] = meta->getOffset(&st, i);
            nulos[i] = meta->getNullOffset(&st, i);
            tamanhos[i] = meta->getLength(&st, i);
            escalas[i] = meta->getScale(&st, i);
        }
        // The message buffer is zeroed once and reused for every row. Each row overwrites every
        // column and its null indicator.
        std::vector<unsigned char> buf(meta->getMessageLength(&st), 0);

        std::ifstream arquivo(argv[2], std::ios::binary);
        std::string linha;
        std::vector<std::string> f;
        std::vector<std::string> valores(QtdColunas);
        while (std::getline(arquivo, linha)) {
            if (!linha.empty() && linha.back() == '\r')
                linha.pop_back();
            Separa(linha, f);
            // Lines with fewer than 23 fields, or whose first field is not "40", are skipped and
            // not counted.
            if (f.size() < 23 || f[0] != "40")
                continue;
            std::string numnf = f[8];
            // Pads the note number on the left to 9 digits, e.g. "1234" becomes "000001234".
            // Longer numbers are kept as they are.
            if (numnf.size() < 9)
                numnf.insert(0, 9 - numnf.size(), '0');
            const double qtd = std::strtod(f[17].c_str(), nullptr);
            char gasa[64];
            // The derived quantity goes through text with three decimals, so it is scaled by the
            // same Escalado path as the other numeric columns.
            std::snprintf(gasa, sizeof(gasa), "%.3f", QtdGasA(f[16], qtd));
            // Field 19 is not carried over. QTDGASA takes its place in the order, the four table
            // columns get "0", and UFCONSUMO gets an empty text.
            const std::string v[QtdColunas] = {f[1],  f[2],  f[3],  f[4],  f[5],  f[6],  f[7],  numnf, f[9],
                                               f[10], f[11], f[12], f[13], f[14], f[15], f[16], f[17], f[18],
                                               gasa,  f[20], f[21], f[22], "0",   "0",   "0",   "0",   ""};
            for (unsigned i = 0; i < QtdColunas; ++i) {
                unsigned char* p = buf.data() + offsets[i];
                *reinterpret_cast<short*>(buf.data() + nulos[i]) = 0;
                switch (tipos[i]) {
                case SQL_VARYING: {
                    // Text longer than the column's declared length is cut to fit, not rejected.
                    const unsigned short n = static_cast<unsigned short>(std::min<size_t>(v[i].size(), tamanhos[i]));
                    *reinterpret_cast<unsigned short*>(p) = n;
                    std::memcpy(p + 2, v[i].data(), n);
                    break;
                }
                case SQL_TYPE_DATE: *reinterpret_cast<ISC_DATE*>(p) = Data(v[i]); break;
                // The metadata scale is negative for decimal columns, so passing its negation
                // gives the number of decimal places. For example, scale -3 stores "1.5" as 1500.
                case SQL_SHORT: *reinterpret_cast<short*>(p) = static_cast<short>(Escalado(v[i], -escalas[i])); break;
                case SQL_LONG: *reinterpret_cast<int*>(p) = static_cast<int>(Escalado(v[i], -escalas[i])); break;
                case SQL_INT64: *reinterpret_cast<long long*>(p) = Escalado(v[i], -escalas[i]); break;
                // A column type with no case here is sent as NULL.
                default: *reinterpret_cast<short*>(buf.data() + nulos[i]) = -1; break;
                }
            }
            stmt->execute(&st, tra, meta, buf.data(), nullptr, nullptr);
            // Counts the inserted rows that are printed at the end.
            ++linhas;
        }
        stmt->free(&st);
        meta->release();
        // One commit covers every row. Only after it are the indexes reactivated and rebuilt.
        tra->commit(&st);

        for (const std::string& i : indices)
            Executa(att, st, "ALTER INDEX " + i + " ACTIVE");
        att->detach(&st);
    } catch (const FbException& e) {
        char texto[1024];
        master->getUtilInterface()->formatStatus(texto, sizeof(texto), e.getStatus());
        std::fprintf(stderr, "erro: %s\n", texto);
        return 1;
    }
    st.dispose();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    // Prints the whole run's seconds, attach and index rebuild included, then the rows inserted.
    std::printf("%.3f %lld\n", s, linhas);
    return 0;
}
