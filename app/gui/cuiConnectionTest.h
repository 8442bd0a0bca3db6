#pragma once
#include <QDialog>
#include <memory>

class QPushButton;
class QTreeWidget;
class cmcGTex;
class indPortDoctor;

// Program > Connection test: the checks of the selected port, one row each
// with its verdict and what was found, what to do under a failure. The title
// carries the outcome, so it can be read at a glance (and by a test).
class cuiConnectionTest : public QDialog {
    Q_OBJECT

public:
    cuiConnectionTest(QWidget* owner, cmcGTex& table, int portNumber);
    ~cuiConnectionTest() override;

    // Shows a new window for the port and runs the test.
    static cuiConnectionTest* Show(QWidget* owner, cmcGTex& table, int portNumber);
    void Run();

private:
    void ShowChecks();
    QString Outcome() const;

    cmcGTex& m_table;
    std::unique_ptr<indPortDoctor> m_doctor;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_again = nullptr;
};
