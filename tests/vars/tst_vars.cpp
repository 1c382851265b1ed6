// Descriptor lists and the local copy of the controller's settings.
#include "base/funcoes.h"
#include "base/registro.h"
#include "app/sistema.h"
#include "vars/descritores.h"

#include <QtTest>

// Qt test fixture for the descriptor parser and for the local InpRam image behind
// cSistema::Variaveis. Each slot builds its own cListasDescritores or cSistema, so slots share no
// state except SeparadorDecimal, which escritaSemEnvio assigns and never resets.
class TstVars : public QObject
{
    Q_OBJECT
private slots:
    void listaEmbutida();
    void linhasCurtasComentariosEVetores();
    void mensagensDeTipoDesconhecido();
    void leituraDaCopia_data();
    void leituraDaCopia();
    void escritaSemEnvio_data();
    void escritaSemEnvio();
    void escritaQueTransbordaOTipo();
    void nomeAusenteNaoTocaOutraVariavel();
};

// Parses the text from MontaDescritoresPadrao and pins counts, block sizes and a few sample
// entries, so every expected number here must change whenever that text changes.
void TstVars::listaEmbutida()
{
    cListasDescritores l;
    QVERIFY(CarregaDescritores(MontaDescritoresPadrao(), l));
    QCOMPARE(MontaDescritoresPadrao().size(), 105);
    QCOMPARE(int(l.ListaOutPc.size()), 29);
    // TamanhoOutPc is 51 while the last entry starts at 49, so the block ends two bytes after the
    // last offset; InpRam below follows the same pattern with 30 and 28.
    QCOMPARE(l.TamanhoOutPc, 51);
    QCOMPARE(l.ListaOutPc.back().offset, 49);
    QCOMPARE(int(l.ListaInpRam.size()), 17);
    QCOMPARE(l.TamanhoInpRam, 30);
    QCOMPARE(l.ListaInpRam.back().offset, 28);
    const cDescritor& pw1 = l.ListaOutPc[8];
    QCOMPARE(pw1.nome, QStringLiteral("pw1"));
    QCOMPARE(pw1.offset, 10);
    QCOMPARE(pw1.titulo, QStringLiteral("Tempo de Injeção"));
    QCOMPARE(pw1.a, 0.001);
    const cDescritor& mat = l.ListaOutPc[11];
    QCOMPARE(mat.b, -17.7);
    QCOMPARE(mat.tipo, int(TipoInt));
    QCOMPARE(l.ListaInpRam[5].nome, QStringLiteral("SetPointRotacao"));
    QCOMPARE(l.ListaInpRam[5].offset, 8);
    QCOMPARE(l.ListaInpRam[8].casas, 4.0);
    QVERIFY(l.mensagens.isEmpty());
    // The built-in text also holds a gauge list, which is only noted in registro and never
    // reported in mensagens.
    QVERIFY(l.registro.contains(QStringLiteral("Lista de Gauge carregada, mas nao usada. 1 -> Avanço_do_Ponto")));
    // The size report is the registro line that follows the "OUTPC" line.
    QCOMPARE(l.registro[l.registro.indexOf(QStringLiteral("OUTPC")) + 1], QStringLiteral("tamanho em bytes:51"));
}

// Hand-written text that mixes the parser's edge cases: a line before any section, an indented
// comment, a vector type, lines with only a name and a type, positional numeric fields, tab
// separators with an underscored title, and a line of eight words.
void TstVars::linhasCurtasComentariosEVetores()
{
    const QStringList texto{
        "ignorada antes int",
        "  ; comentario com espacos",
        "INPFLASH",
        "vetor UNSIGNEDINT[4]",
        "depois unsignedchar",
        "sete int V 2 1 -5 5",
        "doze\tUNSIGNEDINT\tkPa\t0.5\t1\t0\t100\t0\t100\t1\tTitulo_Com_Espaco\t0\t; 12",
        "oito a b c d e f g",
        "inpflash",
    };
    cListasDescritores l;
    CarregaDescritores(texto, l);
    // Only four lines become entries: "vetor", "depois", "sete" and "doze". The line before
    // INPFLASH, the comment, the "oito" line and the closing word add none.
    QCOMPARE(int(l.ListaInpRam.size()), 4);
    const auto& v = l.ListaInpRam[0];
    // UNSIGNEDINT[4] gives four two-byte elements, so the next entry starts at offset 4 × 2 = 8.
    QCOMPARE(v.elementos, 4);
    QCOMPARE(v.tipo, int(TipoUnsignedInt));
    // Fields that are left out take defaults: unit "NA", and a maximum equal to the full range of
    // the type (65535 here and 255 for unsignedchar).
    QCOMPARE(v.unidade, QStringLiteral("NA"));
    QCOMPARE(v.max, 65535.0);
    QCOMPARE(l.ListaInpRam[1].offset, 8);
    QCOMPARE(l.ListaInpRam[1].min, 0.0);
    QCOMPARE(l.ListaInpRam[1].max, 255.0);
    const auto& sete = l.ListaInpRam[2];
    // The offset is 8 + 1, because the unsignedchar before it takes a single byte.
    QCOMPARE(sete.offset, 9);
    // With no title field the name is used as the title. The trailing numbers give a = 2,
    // selecionavel = 1 and limits from -5 to 5.
    QCOMPARE(sete.titulo, QStringLiteral("sete"));
    QCOMPARE(sete.limMin, -5.0);
    QCOMPARE(sete.limMax, 5.0);
    QCOMPARE(sete.selecionavel, 1.0);
    QCOMPARE(sete.a, 2.0);
    const auto& doze = l.ListaInpRam[3];
    // The underscores in the title field come back as spaces.
    QCOMPARE(doze.titulo, QStringLiteral("Titulo Com Espaco"));
    QCOMPARE(doze.casas, 1.0);
    // "inpflash" in lower case is a lone unknown word inside a section.
    QCOMPARE(l.mensagens, QStringList{QStringLiteral("Faltaram Parametros na linha\ninpflash")});
}

// An unknown type name adds one message for its line, but the line is still kept as an entry.
void TstVars::mensagensDeTipoDesconhecido()
{
    cListasDescritores l;
    CarregaDescritores({"OUTPC", "x float", "y unsignedlint", "z int"}, l);
    QCOMPARE(l.mensagens.size(), 2); // one per faulty line
    QVERIFY(l.mensagens[0].startsWith(QStringLiteral("Tipo desconhecido na linha:\n")));
    QCOMPARE(int(l.ListaOutPc.size()), 3);
    // z sits at offset 0 after two entries of unknown type, so those entries take no bytes.
    QCOMPARE(l.ListaOutPc[2].offset, 0);
}

// Each row puts two bytes into ImagemInpRam, high byte first. SetPointTorque 3,255 reads 3 × 256 +
// 255 = 1023, TstConteudo 1,2 reads 258, and PID_Kp 0,150 reads 150 scaled down to 1.5.
void TstVars::leituraDaCopia_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("b0");
    QTest::addColumn<int>("b1");
    QTest::addColumn<double>("valor");
    QTest::newRow("PID_Kp") << "PID_Kp" << 0 << 150 << 1.5;
    QTest::newRow("SetPointTorque") << "SetPointTorque" << 3 << 255 << 1023.0;
    QTest::newRow("TstConteudo offset 4") << "TstConteudo" << 1 << 2 << 258.0;
}

// The bytes go straight into the image and are read back through LeVariavel, so only the decoding
// of LeVariavel is exercised.
void TstVars::leituraDaCopia()
{
    QFETCH(QString, nome);
    QFETCH(int, b0);
    QFETCH(int, b1);
    QFETCH(double, valor);
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    const int i = s.Variaveis.IndiceVariavel(nome);
    const int off = s.Variaveis.Descritores.ListaInpRam[size_t(i)].offset;
    s.Variaveis.ImagemInpRam[size_t(off)] = b0;
    s.Variaveis.ImagemInpRam[size_t(off + 1)] = b1;
    QCOMPARE(s.Variaveis.LeVariavel(nome, 0), valor);
    if (nome == QLatin1String("TstConteudo")) QCOMPARE(off, 4);
}

// Each row gives the value to write, the bytes expected at the variable's offset and the text
// EscreveVariavel returns. Rows that are refused must leave the earlier 7 in place and return "7".
void TstVars::escritaSemEnvio_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("PID_Kp 1,5") << "PID_Kp" << 1.5 << QByteArray("\x00\x96", 2) << "1,50";
    QTest::newRow("acima do maximo") << "SetPointTorque" << 2000.0 << QByteArray("\x00\x07", 2) << "7";
    QTest::newRow("nao numero") << "SetPointTorque" << -100000.0 << QByteArray("\x00\x07", 2) << "7";
    // Halves round to the even neighbour: 0.00005 / 0.0001 = 0.5 -> 0; 0.00015 -> 2 (1.5).
    QTest::newRow("meio para par") << "PID_Ki" << 0.00025 << QByteArray("\x00\x02", 2) << "0,0002";
    QTest::newRow("char") << "MododeOperacao" << 200.0 << QByteArray("\xc8", 1) << "200";
}

void TstVars::escritaSemEnvio()
{
    QFETCH(QString, nome);
    QFETCH(double, valor);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    // With SeparadorDecimal at 1 the returned text uses a comma, as in "1,50".
    SeparadorDecimal = 1;
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    // Baseline of 7, so a refused write can be told apart from one that stores a value.
    s.Variaveis.EscreveVariavel(QStringLiteral("SetPointTorque"), 7, 0, 0);
    QCOMPARE(s.Variaveis.EscreveVariavel(nome, valor, 0, 0), texto);
    const int off = s.Variaveis.Descritores.ListaInpRam[size_t(s.Variaveis.IndiceVariavel(nome))].offset;
    // quint8 turns a byte such as 0xC8 into 200 before the comparison, instead of a negative char.
    for (int k = 0; k < bytes.size(); ++k) QCOMPARE(s.Variaveis.ImagemInpRam[size_t(off + k)], int(quint8(bytes[k])));
    QVERIFY(avisos.mensagens.isEmpty());
}

// "largo" allows 280 by its list limits, but the value does not fit in an unsignedchar. The write
// must be refused, the user must get the range warning, and the enabled event log must end with a
// line of asterisks and then the explanation.
void TstVars::escritaQueTransbordaOTipo()
{
    cRegistroEventos::instancia().DefineAtivo(true);
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    // A char list entry whose limits exceed what a byte holds; and a signed char.
    CarregaDescritores({"INPFLASH", "largo unsignedchar x 1 0 0 300", "sinal char x 1 0 -128 127"}, s.Variaveis.Descritores);
    // A preset of 9 shows whether the refused write touched the byte.
    s.Variaveis.ImagemInpRam[0] = 9;
    s.Variaveis.EscreveVariavel(QStringLiteral("largo"), 280, 0, 1);
    QCOMPARE(s.Variaveis.ImagemInpRam[0], 9);
    QCOMPARE(avisos.mensagens, QStringList{QStringLiteral("O valor digitado está fora da faixa.")});
    const QStringList& l = cRegistroEventos::instancia().Linhas();
    QVERIFY(l.last().endsWith(QStringLiteral("A VARIAVEL <largo> ESTA DEFINIDA COM LIMITE ACIMA DO POSSIVEL DE SER ARMAZENAD0....(byte>255)")));
    QVERIFY(l[l.size() - 2].endsWith(QString(101, QLatin1Char('*'))));
    // -1 written to the signed char at offset 1 (right after the one-byte "largo") is stored as
    // its two's-complement byte 255, and the returned text is still "-1".
    QCOMPARE(s.Variaveis.EscreveVariavel(QStringLiteral("sinal"), -1, 0, 0), QStringLiteral("-1"));
    QCOMPARE(s.Variaveis.ImagemInpRam[1], 255);
}

// An unknown name must return empty text, read as 0 and leave the image byte for byte unchanged.
// With ModoDepuracao on, it also posts a programming-error notice to avisos.
void TstVars::nomeAusenteNaoTocaOutraVariavel()
{
    cAvisosRegistrados avisos;
    cSistema s(&avisos);
    s.Variaveis.CarregaDescritores();
    // Snapshot of the whole image, compared again after each refused call.
    const std::vector<int> antes = s.Variaveis.ImagemInpRam;
    s.Variaveis.ModoDepuracao = true;
    QCOMPARE(s.Variaveis.EscreveVariavel(QStringLiteral("NaoExiste"), 1, 0, 1), QString());
    QCOMPARE(s.Variaveis.LeVariavel(QStringLiteral("NaoExiste"), 0), 0.0);
    QVERIFY(s.Variaveis.ImagemInpRam == antes);
    QCOMPARE(avisos.mensagens.first(),
             QStringLiteral("Nome: NaoExiste inpRAM nao encontrado na lista! Erro de programacao.."));
    // An element beyond the variable is refused too.
    QCOMPARE(s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kp"), 1, 1, 0), QString());
    QVERIFY(s.Variaveis.ImagemInpRam == antes);
}

QTEST_GUILESS_MAIN(TstVars)
#include "tst_vars.moc"
