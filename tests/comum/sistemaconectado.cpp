#include "sistemaconectado.h"

#include "app/sistema.h"
#include "base/aguarda.h"

bool ConectaAoBanco(cSistema& s, int porta, double carga)
{
    s.Variaveis.CarregaDescritores();
    s.Variaveis.EscreveVariavel(QStringLiteral("PID_Kp"), 0.6, 0, 0);
    s.Variaveis.EscreveVariavel(QStringLiteral("PID_Ki"), 0.0015, 0, 0);
    s.Variaveis.EscreveVariavel(QStringLiteral("CargaAjustada"), carga, 0, 0);
    s.Enlace.LeituraHabilitada = true;
    s.TimerUpdate.start();
    s.Enlace.DefinePorta(porta);
    s.Conexao.AbrePorta(false, false);
    return AguardaCondicao(
        [&s] { return s.Conexao.StatusExibido == QLatin1String("Conectado") && !s.Enlace.TimersPausados; }, 8000);
}
