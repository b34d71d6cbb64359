#pragma once

#include "session/WorkContext.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
namespace platform {
class RecordSet;
}

// "Connexion": the login shown inside the main window at start-up. Accepting it installs the working menu;
// "Quitter" and too many refusals end the program through the navigation.
class TfLogin : public QWidget
{
    Q_OBJECT
public:
    explicit TfLogin(const WorkContext &context, QWidget *parent = nullptr);
    ~TfLogin() override;

    int vTry = 0;
    std::unique_ptr<platform::RecordSet> cdsUser1;

    static constexpr int MaxTries = 3;

    void Accept();

signals:
    // The user was accepted: the working menu may be installed.
    void loggedIn();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildControls();
    void loadPreferences();
    void rememberUser(const QString &name);
    void refuse();
    bool preferenceFileExisted_ = false;
    WorkContext context_;

    // Controls: private; tests and other code find them by object name
    QLabel *lUtilisateur = nullptr;
    QLineEdit *eLogin = nullptr;
    QLabel *lPassword = nullptr;
    QLineEdit *ePassword = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QTimer *tClose = nullptr;
};
