/*
 * Checks the texts the user reads in the language this run was started in. The program picks the
 * language by itself in initTestCase, and ROTULIX_IDIOMA_ESPERADO says only which one it should
 * have picked, so Portuguese and English each need a run of their own. The window tests pair both
 * expected texts with the one on screen and hand the table to ConfereTextos, which compares the
 * side that Ingles() selects. The locale table is the exception: it tests a plain function and
 * gives the same answers in either run.
 */
#include "tests/ui/IdiomaTest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/ui/FormLogin.h"
#include "app/ui/Grade.h"
#include "tests/ui/Ambiente.h"
#include "tests/ui/JanelaAberta.h"
#include "tests/ui/RoteiroDeDialogos.h"

namespace rotulix::test {

namespace {

using ui::TIdioma;

// A text the user reads, in both languages.
struct TTextoVisto {
  // Names the text in a failure message; nothing is looked up by it. It may hold accents, so it is
  // read as UTF-8.
  const char* Onde;
  QString Portugues;
  QString Ingles;
};

// Stops at the first text that differs, because QVERIFY2 returns from the function, and reports
// its name and what was seen. Later entries of the table are then not compared.
void ConfereTextos(const std::vector<std::pair<TTextoVisto, QString>>& vistos, bool ingles) {
  for (const auto& [esperado, visto] : vistos) {
    QVERIFY2(visto == (ingles ? esperado.Ingles : esperado.Portugues),
             qPrintable(QStringLiteral("%1: \"%2\"").arg(QString::fromUtf8(esperado.Onde), visto)));
  }
}

// Push buttons and check boxes are both QAbstractButton, so one helper reads either. The text
// keeps its "&", which makes the shortcut letter part of the comparison.
QString TextoDe(const QWidget& janela, const char* nome) {
  return Controle<QAbstractButton>(janela, nome)->text();
}

}  // namespace

void IdiomaTest::initTestCase() {
  // An unset variable reads as an empty array and fails the check below. A failure in initTestCase
  // makes QtTest skip the other tests, so they do not run without a known language.
  const QByteArray esperado = qgetenv("ROTULIX_IDIOMA_ESPERADO");
  QVERIFY2(esperado == "en" || esperado == "pt", "ROTULIX_IDIOMA_ESPERADO deve ser en ou pt");
  // The catalogues the build put beside the program, as an installed
  // program finds them beside its data.
  FIdioma = ui::CarregaIdiomaDaJanela(*QCoreApplication::instance(),
                                      QStringLiteral(ROTULIX_PASTA_DO_PROGRAMA));
  // Anything but "en" can only be "pt" here, as the check above let no other value through.
  QCOMPARE(FIdioma, esperado == "en" ? TIdioma::Ingles : TIdioma::Portugues);
  FServidor = std::make_unique<TServidorDeTeste>();
}

void IdiomaTest::cleanupTestCase() {
  FServidor.reset();
}

void IdiomaTest::IdiomaDaLocalidade_data() {
  QTest::addColumn<QString>("localidade");
  QTest::addColumn<TIdioma>("idioma");
  // English needs the language code to be exactly "en", alone or before a "_" or "@". All the rest
  // falls back to Portuguese: other languages, "C", "POSIX", and "eng", which begins with the same
  // letters and would slip through a plain prefix test.
  const std::pair<const char*, TIdioma> casos[] = {{"en_US.UTF-8", TIdioma::Ingles},
                                                   {"en_GB", TIdioma::Ingles},
                                                   {"en", TIdioma::Ingles},
                                                   {"en@quot", TIdioma::Ingles},
                                                   {"pt_BR.UTF-8", TIdioma::Portugues},
                                                   {"pt_PT", TIdioma::Portugues},
                                                   {"C.UTF-8", TIdioma::Portugues},
                                                   {"C", TIdioma::Portugues},
                                                   {"POSIX", TIdioma::Portugues},
                                                   {"es_ES.UTF-8", TIdioma::Portugues},
                                                   {"eng", TIdioma::Portugues}};
  for (const auto& [localidade, idioma] : casos)
    QTest::newRow(localidade) << QString::fromLatin1(localidade) << idioma;
}

void IdiomaTest::IdiomaDaLocalidade() {
  QFETCH(QString, localidade);
  QFETCH(TIdioma, idioma);
  QCOMPARE(ui::IdiomaDaLocalidade(localidade.toStdString()), idioma);
}

void IdiomaTest::FormularioDeEntrada() {
  auto dataModulo = DataModuloDe(*FServidor);
  ui::TF_Login login(*dataModulo);
  // Shown with show() and not exec(), so control comes straight back and the texts can be read
  // without a script of steps.
  login.show();
  QVERIFY(QTest::qWaitForWindowExposed(&login));
  auto* campos = login.findChild<QFormLayout*>();
  QVERIFY(campos != nullptr);
  // Reaches a label through the field it belongs to in the form, so it also checks that each label
  // is tied to the right field.
  const auto rotulo = [&](const char* campo) {
    return qobject_cast<QLabel*>(campos->labelForField(Controle<QWidget>(login, campo)))->text();
  };
  ConfereTextos({{{"título", QStringLiteral("Identificação"), QStringLiteral("Sign In")},
                  login.windowTitle()},
                 {{"btnLogin", QStringLiteral("&Entrar"), QStringLiteral("&Sign in")},
                  TextoDe(login, "btnLogin")},
                 {{"btnCancela", QStringLiteral("&Cancelar"), QStringLiteral("&Cancel")},
                  TextoDe(login, "btnCancela")},
                 {{"btnListaDeAlunos", QStringLiteral("Trabalhar com uma &lista de alunos (CSV)"),
                   QStringLiteral("Work from a student &list (CSV)")},
                  TextoDe(login, "btnListaDeAlunos")},
                 {{"rótulo do usuário", QStringLiteral("&Usuário"), QStringLiteral("&User name")},
                  rotulo("EditUsuario")},
                 {{"rótulo da senha", QStringLiteral("&Senha"), QStringLiteral("&Password")},
                  rotulo("EditSenha")}},
                Ingles());
  // The language is part of the photo's name, so the run in one language does not write over the
  // photos of the other.
  Fotografa(login,
            Ingles() ? QStringLiteral("idioma-en-entrada") : QStringLiteral("idioma-pt-entrada"));
}

// Texts that go on with something variable are cut to their fixed part. The title is kept up to
// its first " - ", the 3 being the length of that separator, since the signed-in name follows it.
// The version label is cut to 9 characters for "Version: " and 8 for "Versão: ".
void IdiomaTest::JanelaPrincipal() {
  TJanelaAberta janela(*FServidor);
  const auto grupos = janela->findChildren<QGroupBox*>();
  QStringList titulos;
  // Groups without a title are layout only and show no text, so they are left out of the joined
  // list.
  for (const QGroupBox* grupo : grupos)
    if (!grupo->title().isEmpty()) titulos << grupo->title();
  auto* selecionados = janela.operator()<ui::TGrade>("cxGridSelecionados");
  ConfereTextos(
      {{{"título", QStringLiteral("Etiquetar PDF para uso da Quelt - "),
         QStringLiteral("Label PDF for Quelt - ")},
        janela->windowTitle().left(janela->windowTitle().indexOf(QStringLiteral(" - ")) + 3)},
       {{"ButtonSelecionaPDF", QStringLiteral("Clique aqui e seleciona o PDF"),
         QStringLiteral("Click here to choose the PDF")},
        TextoDe(*janela, "ButtonSelecionaPDF")},
       {{"cxCheckBoxCopiaDoProfessor", QStringLiteral("Gerar &cópia do professor?"),
         QStringLiteral("Make a &teacher's copy?")},
        TextoDe(*janela, "cxCheckBoxCopiaDoProfessor")},
       {{"cxCheckBoxFrenteEVerso", QStringLiteral("&Frente e verso"),
         QStringLiteral("&Double-sided")},
        TextoDe(*janela, "cxCheckBoxFrenteEVerso")},
       {{"ButtonAdicionarTodosImpares", QStringLiteral("Impar"), QStringLiteral("Odd")},
        TextoDe(*janela, "ButtonAdicionarTodosImpares")},
       {{"dica de ButtonAdicionaTodos", QStringLiteral("Adiciona Todos"),
         QStringLiteral("Add All")},
        janela.operator()<QPushButton>("ButtonAdicionaTodos")->toolTip()},
       {{"Button6", QStringLiteral("&Gerar PDF Etiquetado"),
         QStringLiteral("&Generate Labeled PDF")},
        TextoDe(*janela, "Button6")},
       {{"grupos", QStringLiteral("Alunos da Turma|Alunos Selecionados"),
         QStringLiteral("Students in the Class|Selected Students")},
        titulos.join('|')},
       {{"colunas dos selecionados", QStringLiteral("Linha|RM|Nome|Turma|Disciplina"),
         QStringLiteral("No.|ID|Name|Class|Subject")},
        [&] {
          // The headers are joined into one string, so a missing, extra or moved column fails as
          // surely as an untranslated one.
          QStringList colunas;
          for (int i = 0; i < selecionados->model()->columnCount(); ++i)
            colunas << selecionados->model()->headerData(i, Qt::Horizontal).toString();
          return colunas.join('|');
        }()},
       {{"dica da turma", QStringLiteral("Selecionar a Turma"), QStringLiteral("Choose the class")},
        janela.operator()<QWidget>("cxButtonEditTurma")->toolTip()},
       // The selection's count comes from the gettext catalogue, in the
       // window's language too.
       {{"cxTotalAlunosDaTurma", QStringLiteral("0 Aluno"), QStringLiteral("0 students")},
        janela.operator()<QLabel>("cxTotalAlunosDaTurma")->text()},
       {{"versão", QStringLiteral("Versão: "), QStringLiteral("Version: ")},
        janela.operator()<QLabel>("cxLabelVersao")->text().left(Ingles() ? 9 : 8)}},
      Ingles());
  Fotografa(*janela,
            Ingles() ? QStringLiteral("idioma-en-janela") : QStringLiteral("idioma-pt-janela"));
}

// Qt's own texts follow the window's language: Qt's Portuguese with the
// Portuguese window, Qt's built-in English with the English one.
void IdiomaTest::BotoesDoQt() {
  // The box has no parent and is not shown: the standard buttons get their texts from Qt on
  // creation, which is all this test needs.
  QDialogButtonBox botoes(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
  // The "&" is taken out because the shortcut mark is Qt's choice and not part of what is checked
  // here.
  const QString cancelar = botoes.button(QDialogButtonBox::Cancel)->text().remove('&');
  const QString sim = botoes.button(QDialogButtonBox::Yes)->text().remove('&');
  QCOMPARE(cancelar, Ingles() ? QStringLiteral("Cancel") : QStringLiteral("Cancelar"));
  QCOMPARE(sim, Ingles() ? QStringLiteral("Yes") : QStringLiteral("Sim"));
}

}  // namespace rotulix::test
