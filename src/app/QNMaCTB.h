#pragma once
// Main window of the program.

#include <QMainWindow>

class TMainFormCTB : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainFormCTB(QWidget* parent = nullptr);
    ~TMainFormCTB() override;
};
