#pragma once

#include "session/WorkContext.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QPushButton;
namespace platform {
class RecordSet;
}

// "Préférences": the database connection settings of this workstation, tested and saved in the
// preference file.
class TfPreferencesReseaux : public QWidget
{
    Q_OBJECT
public:
    explicit TfPreferencesReseaux(const WorkContext &context, QWidget *parent = nullptr);
    ~TfPreferencesReseaux() override;

    std::unique_ptr<platform::RecordSet> CDSUser;

    // Settings in the order they are saved, with their controls' texts.
    QList<std::pair<QString, QString>> settings() const;

    void LoadPrefs();
    void SavePrefs();
    void TestDatabase();

private:
    void buildControls();
    void showDefaults();
    WorkContext context_;
    QLineEdit *controlFor(const QString &variable) const;
    void setControlText(const QString &variable, const QString &text);
    void setProtocol(const QString &protocol);

    // Controls: private; tests and other code find them by object name
    QLineEdit *eServeurWeb = nullptr;
    QLineEdit *eLibrary = nullptr;
    QLineEdit *eServeur = nullptr;
    QLineEdit *ePath = nullptr;
    QLineEdit *ebackUp = nullptr;
    QComboBox *cbProtocol = nullptr;
    QLineEdit *eUser = nullptr;
    QLineEdit *ePassword = nullptr;
    QPushButton *b1 = nullptr;
    QPushButton *b2 = nullptr;
    QPushButton *b3 = nullptr;
    QPushButton *b4 = nullptr;
    QPushButton *b5 = nullptr;
    QPushButton *Button1 = nullptr;
    QAction *aSavePrefs = nullptr;
    QAction *aTestDatabase = nullptr;
    QAction *aChercheLib = nullptr;
    QAction *aChercheBDD = nullptr;
    QAction *aCreateDatabase = nullptr;
};
