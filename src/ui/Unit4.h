#pragma once

#include "InfoWindow.h"

class QFrame;
class QLabel;
class QPushButton;

// "Про програму...": the program's version, purpose and date.
class TForm4 : public InfoWindow {
    Q_OBJECT
public:
    explicit TForm4(QWidget* mainWindow = nullptr);

    QLabel* Image1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label5 = nullptr;
    QPushButton* Button1 = nullptr;

    void Button1Click();
};
