#pragma once

#include "InfoWindow.h"

class QFrame;
class QLabel;
class QPushButton;

// "Інформація про нас...": who makes the program and how to write to them.
class TForm5 : public InfoWindow {
    Q_OBJECT
public:
    explicit TForm5(QWidget* mainWindow = nullptr);

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();
    void Label8Click();
    static QUrl mailLink(); // "mailto:" + the link address + "?"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
