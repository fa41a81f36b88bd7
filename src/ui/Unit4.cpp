/*
 * Builds the fixed-size window about the program: a picture at the top, a raised panel of text
 * lines that includes the developer credit from ContactSettings, a label below the panel and a
 * button that closes the window.
 */
#include "Unit4.h"

#include "ContactSettings.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TForm4::TForm4(QWidget* mainWindow) : InfoWindow(mainWindow, QSize(380, 369), Qt::WindowFlags()) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Про програму..."));

    Image1 = addPicture(QStringLiteral("Image1"), QStringLiteral(":/pictures/about-program.jpg"),
                        QRect(16, 8, 345, 169));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(16, 184, 345, 129);
    // Positions here are offsets inside Panel1, not inside the window, so moving the panel moves
    // all four lines with it.
    addLabel(Panel1, QStringLiteral("Версія v1.2"), {145, 8});
    addLabel(Panel1, QString::fromUtf8(ContactSettings::developerCredit), {80, 40});
    addLabel(Panel1, QStringLiteral("Програма призначена для зчитування і збереження"), {40, 80});
    addLabel(Panel1, QStringLiteral("даних з пам'яті пірометра"), {104, 96});

    Label5 = addLabel(this, QStringLiteral("20.12.2006"), {24, 320});
    Label5->setObjectName(QStringLiteral("Label5"));

    Button1 = new QPushButton(QStringLiteral("Закрити"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(288, 328, 75, 25);
    // Button1Click only closes the window, and InfoWindow decides what closing means.
    connect(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
}

void TForm4::Button1Click() {
    close();
}
