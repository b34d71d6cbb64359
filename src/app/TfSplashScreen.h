#pragma once

#include <QWidget>

// The borderless start-up picture. Creating it creates the configuration and applies its style.
class TfSplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit TfSplashScreen(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
