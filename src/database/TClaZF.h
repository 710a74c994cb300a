#pragma once
// ZIP archives of the program: deflate at maximum compression, an optional
// password (written with the traditional PKWARE method; PKWARE and AES are
// read) and an optional progress window with Cancelar.
//
// A caller creates one object per run, sets the properties, adds files (for
// ExecZip), runs one operation and drops it. Once cancelled, the object
// answers false for the rest of its life.
//
// Writing: the archive is written beside its final name and takes that name
// only when complete, so a failed or cancelled run leaves no partial archive.
// Reading: an archive holding an absolute name, a ".." step or a link is
// refused whole, and nothing is written outside BaseDir.

#include "QNInteracao.h"

#include <QString>
#include <QHash>
#include <QStringList>
#include <memory>

class TBuffersGrandes;
class TDeflateParalelo;

// How entry names are stored when adding.
enum class TStorePath {
    spNoPath,        // file names only
    spRelativePath,  // path relative to BaseDir (file names only for files outside it)
};

// Progress of a run as the archive code sees it: the archive's name over the
// file being processed, the overall progress in the bar and Cancelar. The
// window itself comes from the interaction seam.
class TFormGaugeZF {
public:
    explicit TFormGaugeZF(const QString& caption);
    ~TFormGaugeZF();
    TFormGaugeZF(const TFormGaugeZF&) = delete;
    TFormGaugeZF& operator=(const TFormGaugeZF&) = delete;

    void Inicialize();  // shows the window, bar at 0
    void Finalize();    // bar full unless cancelled; closes the window
    void ButtonCancelarClick() { bCancel = true; }

    void SetLabelTotal(const QString& texto) { FLabelTotal = texto; }
    // The file being processed and the overall progress (0 to 100).
    void Progresso(const QString& item, int total);

    bool bCancel = false;

private:
    QString FCaption;
    QString FLabelTotal;
    QString FLabelItem;
    int FTotal = -1;
    std::unique_ptr<IJanelaProgresso> FJanela;
};

class TClaZF {
public:
    TClaZF();
    ~TClaZF();
    TClaZF(const TClaZF&) = delete;
    TClaZF& operator=(const TClaZF&) = delete;

    bool ShowGauge() const { return FShowGauge; }
    void SetShowGauge(bool valor) { FShowGauge = valor; }
    // Without the progress window a run shows the hourglass, unless this is
    // false: the caller shows it (a run on a worker thread touches no window).
    void SetAmpulheta(bool valor) { FAmpulheta = valor; }
    // The large buffers of an archive written here come from it (it outlives
    // the run).
    void SetBuffers(TBuffersGrandes* buffers) { FBuffers = buffers; }
    const QString& FileNameZip() const { return FFileNameZip; }
    void SetFileNameZip(const QString& valor) { FFileNameZip = valor; }
    // Files or masks to add ("*" and "?"; a mask also matches in subfolders);
    // after an extraction, the names the entries were written under, relative
    // to BaseDir.
    QStringList& Files() { return FFiles; }
    const QStringList& Files() const { return FFiles; }
    const QString& PassWord() const { return FPassWord; }
    void SetPassWord(const QString& valor) { FPassWord = valor; }  // empty = none
    // The folder extracted into, and the base of relative names when adding.
    const QString& BaseDir() const { return FBaseDir; }
    void SetBaseDir(const QString& valor) { FBaseDir = valor; }
    TStorePath StorePath() const { return FStorePath; }
    void SetStorePath(TStorePath valor) { FStorePath = valor; }
    // Extraction: recreate the entries' folders under BaseDir; without it every
    // file goes straight into BaseDir under its name alone.
    bool CreateDirs() const { return FCreateDirs; }
    void SetCreateDirs(bool valor) { FCreateDirs = valor; }

    void AddFile(const QString& arquivo) { FFiles.append(arquivo); }
    // A file whose deflate data is made (or being made) from its text: the
    // entry takes it as it stands. Only without the progress window.
    void AddFile(const QString& arquivo, std::shared_ptr<TDeflateParalelo> deflate);
    // The user pressed Cancelar in the progress window.
    bool Cancelado() const { return FCancel; }

    // Writes FileNameZip with Files (an existing archive is replaced). True at
    // once, writing nothing, when there is nothing to add. Without the window
    // the files are deflated on a pool of threads, every entry at once, and
    // libzip only enciphers the data; with it, libzip deflates them one by
    // one and reports its progress.
    bool ExecZip();
    // Extracts every file entry of FileNameZip into BaseDir. A missing archive
    // shows "Arquivo não encontrado: "; any other failure answers false silently.
    bool ExecUnZip();

private:
    struct TExecucao;
    // Runs the operation with the hourglass or the progress window; an error
    // it raises answers false, as does a Cancelar.
    bool Executa(bool (TClaZF::*operacao)(TExecucao&));
    bool Zip(TExecucao& exec);
    bool UnZip(TExecucao& exec);
    bool ListaArquivos(QStringList& origens, QStringList& nomes) const;
    QString Absoluto(const QString& arquivo) const;
    void Progresso(TExecucao& exec, const QString& item, double total);

    bool FShowGauge = false;
    bool FAmpulheta = true;
    TBuffersGrandes* FBuffers = nullptr;
    bool FCancel = false;
    QString FFileNameZip;
    QStringList FFiles;
    QHash<QString, std::shared_ptr<TDeflateParalelo>> FComprimidos;  // by absolute path
    QString FPassWord;
    QString FBaseDir;
    TStorePath FStorePath = TStorePath::spNoPath;
    bool FCreateDirs = false;
};
