<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>balancascale::Texto</name>
    <message>
        <source>FILE</source>
        <translation>ARQUIVO</translation>
    </message>
    <message>
        <source>Raw byte stream (default: standard input).</source>
        <translation>Bytes brutos capturados (padrão: a entrada padrão).</translation>
    </message>
    <message>
        <source>[--station NAME --company N [--item N]] [--preset FORMAT] [--set FIELD=VALUE ...] [--locale NAME]
[--show-parameters] [FILE]</source>
        <translation>[--station NOME --company N [--item N]] [--preset FORMATO] [--set CAMPO=VALOR ...] [--locale NOME]
[--show-parameters] [ARQUIVO]</translation>
    </message>
    <message>
        <source>Reads bytes captured from an indicator (a file, or standard input) as the weighing window would:
cuts them into frames at CaracterInicio and CaracterFim, reads the weight of each frame and prints
one line per frame, separated by tabs:
  frame number, weight with a decimal point (&quot;-&quot; when the frame had none), the weight as the
  window shows it, &quot;stable&quot; or &quot;unstable&quot; as the window judges it, and &quot;rejected&quot; when the
  reader refused the frame (the window keeps the previous weight).
Empty input, or input without one complete frame, is reported on standard error.
Parameters: without --station, those of the simulator&apos;s generic format; then --preset, then each
--set in order.
Exit codes: 0 done, 1 the database failed or FILE could not be read, 2 bad arguments.</source>
        <translation>Lê os bytes capturados de um indicador (de um arquivo ou da entrada padrão) como a janela de
pesagem os leria: separa os quadros pelo CaracterInicio e pelo CaracterFim, lê o peso de cada
quadro e imprime uma linha por quadro, com os campos separados por tabulação:
  número do quadro, peso com ponto decimal (&quot;-&quot; quando o quadro não trouxe peso), o peso como a
  janela o mostra, &quot;stable&quot; (estável) ou &quot;unstable&quot; (instável) conforme a janela o julga, e
  &quot;rejected&quot; quando o leitor recusou o quadro (a janela mantém o peso anterior).
Entrada vazia, ou sem nenhum quadro completo, é informada na saída de erro.
Parâmetros: sem --station, os do formato generic do simulador; depois --preset e, por fim, cada
--set, na ordem dada.
Códigos de saída: 0 concluído, 1 falha no banco de dados ou ARQUIVO ilegível, 2 argumentos inválidos.</translation>
    </message>
    <message>
        <source>one FILE at most</source>
        <translation>no máximo um ARQUIVO</translation>
    </message>
    <message>
        <source>cannot read standard input</source>
        <translation>não foi possível ler a entrada padrão</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>não foi possível ler %1: %2</translation>
    </message>
    <message>
        <source>reading %1: %2</source>
        <translation>erro ao ler %1: %2</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>entrada padrão</translation>
    </message>
    <message>
        <source>the input is empty</source>
        <translation>a entrada está vazia</translation>
    </message>
    <message>
        <source>no complete frame in %1 bytes (start character %2, end character %3)</source>
        <translation>nenhum quadro completo em %1 bytes (caractere inicial %2, caractere final %3)</translation>
    </message>
    <message>
        <source>Try &apos;balanca-scale %1 --help&apos;.</source>
        <translation>Tente &apos;balanca-scale %1 --help&apos;.</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>arquivo inexistente</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>é uma pasta</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permissão negada</translation>
    </message>
    <message>
        <source>Configured communication port &quot;%1&quot; does not exist or is unavailable.</source>
        <translation>Porta de Comunicação parametrizada &quot;%1&quot; não existe ou está indisponível.</translation>
    </message>
    <message>
        <source>Could not open the communication port &quot;%1&quot;: %2</source>
        <translation>Não foi possível abrir a porta de comunicação &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Attention! Scale not found! Check that the scale is switched on and connected to the workstation!!</source>
        <translation>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</translation>
    </message>
    <message>
        <source>.:: Warning ::.</source>
        <translation>.:: Advertência ::.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erro</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informação</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Mostra esta ajuda.</translation>
    </message>
    <message>
        <source>Usage:</source>
        <translation>Uso:</translation>
    </message>
    <message>
        <source>Use the scale parameters of workstation NAME, as registered in the ERP (the database is the one the PG* environment variables point at).</source>
        <translation>Usa os parâmetros de balança da estação de trabalho NOME, como cadastrados no ERP (o banco de dados é o indicado pelas variáveis de ambiente PG*).</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NOME</translation>
    </message>
    <message>
        <source>Company code the station&apos;s parameters belong to (with --station).</source>
        <translation>Código da empresa a que pertencem os parâmetros da estação (com --station).</translation>
    </message>
    <message>
        <source>The station&apos;s scale item N (default: its default item).</source>
        <translation>O item N de balança da estação (padrão: o item padrão dela).</translation>
    </message>
    <message>
        <source>Read the frames of one of the simulator&apos;s formats (generic, toledo, lider); it replaces the station&apos;s frame settings.</source>
        <translation>Lê os quadros de um dos formatos do simulador (generic, toledo, lider); substitui a configuração de quadro da estação.</translation>
    </message>
    <message>
        <source>FORMAT</source>
        <translation>FORMATO</translation>
    </message>
    <message>
        <source>Change one parameter, e.g. TipoRotinaBalanca=G (repeatable; the keys are listed below).</source>
        <translation>Altera um parâmetro, p.ex. TipoRotinaBalanca=G (pode ser repetido; as chaves estão listadas abaixo).</translation>
    </message>
    <message>
        <source>FIELD=VALUE</source>
        <translation>CAMPO=VALOR</translation>
    </message>
    <message>
        <source>Show the weight with the number format of locale NAME (e.g. pt_BR; default: this computer&apos;s).</source>
        <translation>Mostra o peso com o formato numérico da localidade NOME (p.ex. pt_BR; padrão: a deste computador).</translation>
    </message>
    <message>
        <source>Print every parameter in use to standard error.</source>
        <translation>Imprime na saída de erro todos os parâmetros em uso.</translation>
    </message>
    <message>
        <source>unknown locale &quot;%1&quot;</source>
        <translation>localidade desconhecida &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--station and --company go together</source>
        <translation>--station e --company devem ser informados juntos</translation>
    </message>
    <message>
        <source>--item needs --station</source>
        <translation>--item exige --station</translation>
    </message>
    <message>
        <source>--company needs a number</source>
        <translation>--company exige um número</translation>
    </message>
    <message>
        <source>--item needs a number</source>
        <translation>--item exige um número</translation>
    </message>
    <message>
        <source>workstation %1 has no parameter item %2 for company %3</source>
        <translation>a estação de trabalho %1 não tem o item de parâmetros %2 na empresa %3</translation>
    </message>
    <message>
        <source>database: %1</source>
        <translation>banco de dados: %1</translation>
    </message>
    <message>
        <source>workstation %1 has no scale parameters for company %2</source>
        <translation>a estação de trabalho %1 não tem parâmetros de balança na empresa %2</translation>
    </message>
    <message>
        <source>unknown preset &quot;%1&quot; (generic, toledo, lider)</source>
        <translation>formato desconhecido &quot;%1&quot; (generic, toledo, lider)</translation>
    </message>
    <message>
        <source>--set needs FIELD=VALUE, got &quot;%1&quot;</source>
        <translation>--set exige CAMPO=VALOR, recebeu &quot;%1&quot;</translation>
    </message>
    <message>
        <source>unknown field %1</source>
        <translation>campo desconhecido %1</translation>
    </message>
    <message>
        <source>invalid value for %1: %2</source>
        <translation>valor inválido para %1: %2</translation>
    </message>
    <message>
        <source>indicator model (TOLEDO, LIDER, ...), for the model reader</source>
        <translation>modelo do indicador (TOLEDO, LIDER, ...), para o leitor do modelo</translation>
    </message>
    <message>
        <source>G: the station&apos;s generic reading; any other letter: the model reader
(the TCP link always uses the generic reading)</source>
        <translation>G: leitura genérica da estação; qualquer outra letra: o leitor do modelo
(a ligação TCP sempre usa a leitura genérica)</translation>
    </message>
    <message>
        <source>code of the character that starts and ends a frame (2 STX, 3 ETX,
13 CR; both 0: each line is a frame)</source>
        <translation>código do caractere que inicia e do que termina um quadro (2 STX, 3 ETX,
13 CR; ambos 0: cada linha é um quadro)</translation>
    </message>
    <message>
        <source>where the weight starts in the frame (1 = first character)</source>
        <translation>onde o peso começa no quadro (1 = primeiro caractere)</translation>
    </message>
    <message>
        <source>how many digits the weight has</source>
        <translation>quantos dígitos tem o peso</translation>
    </message>
    <message>
        <source>decimals of the weight</source>
        <translation>casas decimais do peso</translation>
    </message>
    <message>
        <source>where the stability character is in the frame</source>
        <translation>posição do caractere de estabilidade no quadro</translation>
    </message>
    <message>
        <source>the character the indicator sends when the weight is stable</source>
        <translation>o caractere que o indicador envia quando o peso está estável</translation>
    </message>
    <message>
        <source>the character it sends while the weight moves</source>
        <translation>o caractere que ele envia enquanto o peso oscila</translation>
    </message>
    <message>
        <source>1: stable by the indicator&apos;s character (generic reading);
0: stable when the same weight repeats</source>
        <translation>1: estável pelo caractere do indicador (leitura genérica);
0: estável quando o mesmo peso se repete</translation>
    </message>
    <message>
        <source>the same choice for the model reader</source>
        <translation>a mesma escolha, para o leitor do modelo</translation>
    </message>
    <message>
        <source>how many repeats make a weight stable</source>
        <translation>quantas repetições tornam um peso estável</translation>
    </message>
    <message>
        <source>how far (kg) a repeat may differ, for the model reader</source>
        <translation>quanto (kg) uma repetição pode variar, para o leitor do modelo</translation>
    </message>
    <message>
        <source>display mask of the weight, for the model reader</source>
        <translation>máscara de exibição do peso, para o leitor do modelo</translation>
    </message>
    <message>
        <source>ms between a frame&apos;s arrival and its reading</source>
        <translation>ms entre a chegada de um quadro e a sua leitura</translation>
    </message>
    <message>
        <source>S serial port, I TCP</source>
        <translation>S porta serial, I TCP</translation>
    </message>
    <message>
        <source>serial port (COM3 or a device path)</source>
        <translation>porta serial (COM3 ou o caminho de um dispositivo)</translation>
    </message>
    <message>
        <source>serial line settings</source>
        <translation>configuração da linha serial</translation>
    </message>
    <message>
        <source>1: look for the indicator on every serial port (needs --station)</source>
        <translation>1: procura o indicador em todas as portas seriais (exige --station)</translation>
    </message>
    <message>
        <source>the indicator&apos;s address on TCP</source>
        <translation>o endereço TCP do indicador</translation>
    </message>
    <message>
        <source>Parameters that decide the reading (the keys of --set; --show-parameters lists them all):</source>
        <translation>Parâmetros que definem a leitura (as chaves de --set; --show-parameters lista todos):</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>linha %1: %2</translation>
    </message>
    <message>
        <source>expected WEIGHT STATE [SECONDS]</source>
        <translation>esperava-se PESO ESTADO [SEGUNDOS]</translation>
    </message>
    <message>
        <source>bad weight &quot;%1&quot;</source>
        <translation>peso inválido &quot;%1&quot;</translation>
    </message>
    <message>
        <source>bad state &quot;%1&quot; (stable or motion)</source>
        <translation>estado inválido &quot;%1&quot; (stable ou motion)</translation>
    </message>
    <message>
        <source>bad seconds &quot;%1&quot;</source>
        <translation>segundos inválidos &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the script has no weights</source>
        <translation>o roteiro não tem pesos</translation>
    </message>
    <message>
        <source>read a captured byte stream with a station&apos;s parameters, one reading per packet</source>
        <translation>lê bytes capturados com os parâmetros de uma estação, uma leitura por pacote</translation>
    </message>
    <message>
        <source>an indicator on a pty (serial) or a local TCP port</source>
        <translation>um indicador numa pty (serial) ou numa porta TCP local</translation>
    </message>
    <message>
        <source>open a station&apos;s link as a weighing window does and print each reading</source>
        <translation>abre a ligação de uma estação como a janela de pesagem faz e imprime cada leitura</translation>
    </message>
    <message>
        <source>COMMAND [options] | --version | --help</source>
        <translation>COMANDO [opções] | --version | --help</translation>
    </message>
    <message>
        <source>The scale technician&apos;s tool of the weighing module.</source>
        <translation>A ferramenta do técnico de balança do módulo de pesagem.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Comandos:</translation>
    </message>
    <message>
        <source>&apos;balanca-scale COMMAND --help&apos; describes a command.</source>
        <translation>&apos;balanca-scale COMANDO --help&apos; descreve um comando.</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>comando desconhecido &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Read the serial port PATH (or COMn) instead of the station&apos;s link.</source>
        <translation>Lê a porta serial CAMINHO (ou COMn) em vez da ligação da estação.</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>CAMINHO</translation>
    </message>
    <message>
        <source>Read the indicator at HOST:PORT instead of the station&apos;s link.</source>
        <translation>Lê o indicador em HOST:PORTA em vez da ligação da estação.</translation>
    </message>
    <message>
        <source>HOST:PORT</source>
        <translation>HOST:PORTA</translation>
    </message>
    <message>
        <source>Stop after S seconds (default 0: until interrupted or the link closes).</source>
        <translation>Para após S segundos (padrão 0: até ser interrompido ou a ligação fechar).</translation>
    </message>
    <message>
        <source>(--station NAME --company N [--item N] | --port PATH | --tcp HOST:PORT) [--preset FORMAT]
[--set FIELD=VALUE ...] [--locale NAME] [--show-parameters] [--duration S]</source>
        <translation>(--station NOME --company N [--item N] | --port CAMINHO | --tcp HOST:PORTA) [--preset FORMATO]
[--set CAMPO=VALOR ...] [--locale NOME] [--show-parameters] [--duration S]</translation>
    </message>
    <message>
        <source>Connects to the indicator as the weighing window does (the serial port, looking for the indicator
on every port when detectar_porta_serial is 1, or TCP), reads each frame TempoEspera ms after it
arrived and prints one line per frame, as &apos;parse&apos; does:
  frame number, weight with a decimal point (&quot;-&quot; when the frame had none), the weight as the
  window shows it, &quot;stable&quot; or &quot;unstable&quot;, and &quot;rejected&quot; when the reader refused the frame.
Parameters: without --station, those of the simulator&apos;s generic format (what &apos;simulate&apos; sends
by default); then --preset, then each --set in order.
The link&apos;s messages go to standard error, the operator&apos;s messages among them: a lost link (the
serial line hung up, the indicator closed the connection) and a flood of texts faster than
TempoEspera lets them be read.
A serial port that is lost is opened again as soon as its device is back; a TCP connection that
the indicator closes ends the monitor.
Exit codes: 0 done (duration over with the link up), 1 the database failed, the link could not be
opened, the indicator closed the connection, or the serial port was lost when the duration ended;
2 bad arguments.</source>
        <translation>Conecta-se ao indicador como a janela de pesagem faz (pela porta serial, procurando o indicador em
todas as portas quando detectar_porta_serial é 1, ou por TCP), lê cada quadro TempoEspera ms após
a chegada e imprime uma linha por quadro, como o &apos;parse&apos;:
  número do quadro, peso com ponto decimal (&quot;-&quot; quando o quadro não trouxe peso), o peso como a
  janela o mostra, &quot;stable&quot; (estável) ou &quot;unstable&quot; (instável), e &quot;rejected&quot; quando o leitor
  recusou o quadro.
Parâmetros: sem --station, os do formato generic do simulador (o que o &apos;simulate&apos; envia por
padrão); depois --preset e, por fim, cada --set, na ordem dada.
As mensagens da ligação vão para a saída de erro, entre elas as que o operador vê: ligação perdida
(a linha serial caiu, o indicador fechou a conexão) e excesso de textos, chegando mais rápido do
que o TempoEspera permite ler.
Uma porta serial perdida é aberta de novo assim que o seu dispositivo volta; uma conexão TCP que o
indicador fecha encerra o monitor.
Códigos de saída: 0 concluído (duração esgotada com a ligação ativa), 1 falha no banco de dados,
ligação que não pôde ser aberta, conexão fechada pelo indicador ou porta serial perdida ao fim da
duração; 2 argumentos inválidos.</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argumento inesperado &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--port and --tcp exclude each other</source>
        <translation>--port e --tcp se excluem</translation>
    </message>
    <message>
        <source>give --station NAME --company N, --port PATH or --tcp HOST:PORT</source>
        <translation>informe --station NOME --company N, --port CAMINHO ou --tcp HOST:PORTA</translation>
    </message>
    <message>
        <source>--duration needs a number of seconds (0: until interrupted)</source>
        <translation>--duration exige um número de segundos (0: até ser interrompido)</translation>
    </message>
    <message>
        <source>--tcp needs HOST:PORT with a port from 1 to 65535</source>
        <translation>--tcp exige HOST:PORTA com uma porta de 1 a 65535</translation>
    </message>
    <message>
        <source>automatic port detection writes the port it finds to the station: it needs --station</source>
        <translation>a detecção automática grava na estação a porta que encontrar: exige --station</translation>
    </message>
    <message>
        <source>reading %1 (%2) again</source>
        <translation>lendo %1 (%2) de novo</translation>
    </message>
    <message>
        <source>the serial port is not open</source>
        <translation>a porta serial não está aberta</translation>
    </message>
    <message>
        <source>reading %1 (%2)</source>
        <translation>lendo %1 (%2)</translation>
    </message>
    <message>
        <source>connected to %1:%2</source>
        <translation>conectado a %1:%2</translation>
    </message>
    <message>
        <source>no scale link: balancaComunicacao is &quot;%1&quot; (S serial, I TCP)</source>
        <translation>sem ligação com a balança: balancaComunicacao é &quot;%1&quot; (S serial, I TCP)</translation>
    </message>
    <message>
        <source>no frame arrived</source>
        <translation>nenhum quadro chegou</translation>
    </message>
    <message>
        <source>cannot create a pty: %1</source>
        <translation>não foi possível criar uma pty: %1</translation>
    </message>
    <message>
        <source>cannot name the pty: %1</source>
        <translation>não foi possível obter o nome da pty: %1</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>não foi possível abrir %1: %2</translation>
    </message>
    <message>
        <source>%1 exists and is not a link</source>
        <translation>%1 existe e não é um link</translation>
    </message>
    <message>
        <source>cannot link %1: %2</source>
        <translation>não foi possível criar o link %1: %2</translation>
    </message>
    <message>
        <source>Create a pty and a link to it at PATH (e.g. DIR/COM3); the link goes on exit.</source>
        <translation>Cria uma pty e um link para ela em CAMINHO (p.ex. PASTA/COM3); o link é removido ao sair.</translation>
    </message>
    <message>
        <source>Listen on 127.0.0.1:PORT (0 picks a free port, printed on standard error).</source>
        <translation>Escuta em 127.0.0.1:PORTA (0 escolhe uma porta livre, informada na saída de erro).</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORTA</translation>
    </message>
    <message>
        <source>Frame layout: generic (default), toledo or lider.</source>
        <translation>Formato dos quadros: generic (padrão), toledo ou lider.</translation>
    </message>
    <message>
        <source>Frames per second (default 10).</source>
        <translation>Quadros por segundo (padrão 10).</translation>
    </message>
    <message>
        <source>Stop after S seconds (default 60; 0 runs until interrupted).</source>
        <translation>Para após S segundos (padrão 60; 0 roda até ser interrompido).</translation>
    </message>
    <message>
        <source>Play the weights of FILE instead of the built-in weighing.</source>
        <translation>Reproduz os pesos do ARQUIVO em vez da pesagem embutida.</translation>
    </message>
    <message>
        <source>Seed of the trucks&apos; gross weights (default 1).</source>
        <translation>Semente dos pesos brutos dos caminhões (padrão 1).</translation>
    </message>
    <message>
        <source>(--serial PATH | --tcp PORT) [--format generic|toledo|lider] [--rate HZ] [--duration S]
[--script FILE] [--seed N]</source>
        <translation>(--serial CAMINHO | --tcp PORTA) [--format generic|toledo|lider] [--rate HZ] [--duration S]
[--script ARQUIVO] [--seed N]</translation>
    </message>
    <message>
        <source>A scale indicator that sends its weight continuously.
Built-in weighing, every 24 s: the empty scale (stable), a truck drives on (the weight climbs in
motion), settles, stays stable on its gross weight (15 000 to 45 000 kg, 10 kg steps), drives off.
Script: lines &quot;WEIGHT STATE [SECONDS]&quot; (STATE stable or motion; a line without SECONDS is one frame),
&quot;#&quot; comments; the script repeats until the end.
Frames (STX = 0x02, ETX = 0x03, CR = 0x0D):
  generic  STX, &apos;E&apos; stable / &apos;M&apos; motion, weight 6 digits, tare &quot;000000&quot;, CR
           read by: TipoRotinaBalanca=G CaracterInicio=2 CaracterFim=13 PosicoesInicioPeso=3
           PosicoesInicioEstab=2 TamanhoString=6 CaracterEstab=E (or a TOLEDO model reader with
           PosicoesInicioPeso=2 PosicoesInicioEstab=1)
  toledo   STX, &apos;1&apos;, &apos;0&apos; stable / &apos;8&apos; motion, &apos;0&apos;, weight 6 digits, tare 6 digits, CR
           read by: Balanca=TOLEDO TipoRotinaBalanca=T CaracterInicio=2 CaracterFim=13
           PosicoesInicioPeso=4 PosicoesInicioEstab=2 TamanhoString=6 CaracterEstab=0
  lider    STX, &apos;E&apos; stable / &apos;I&apos; unstable, weight 6 digits, ETX
           read by: Balanca=LIDER TipoRotinaBalanca=L CaracterInicio=2 CaracterFim=3
           PosicoesInicioPeso=2 PosicoesInicioEstab=1 TamanhoString=6 CaracterEstab=E
(&apos;parse&apos; and &apos;monitor&apos; take these with --preset FORMAT.)
Exit codes: 0 done, 1 the pty or the port could not be set up or the script could not be read,
2 bad arguments (a script with a bad line among them).</source>
        <translation>Um indicador de balança que envia o peso continuamente.
Pesagem embutida, a cada 24 s: a balança vazia (estável), um caminhão entra (o peso sobe em
movimento), assenta, fica estável no peso bruto (15 000 a 45 000 kg, de 10 em 10 kg) e sai.
Roteiro: linhas &quot;PESO ESTADO [SEGUNDOS]&quot; (ESTADO stable ou motion; uma linha sem SEGUNDOS vale
um quadro), comentários com &quot;#&quot;; o roteiro se repete até o fim.
Quadros (STX = 0x02, ETX = 0x03, CR = 0x0D):
  generic  STX, &apos;E&apos; estável / &apos;M&apos; em movimento, peso com 6 dígitos, tara &quot;000000&quot;, CR
           lido com: TipoRotinaBalanca=G CaracterInicio=2 CaracterFim=13 PosicoesInicioPeso=3
           PosicoesInicioEstab=2 TamanhoString=6 CaracterEstab=E (ou um leitor de modelo TOLEDO
           com PosicoesInicioPeso=2 PosicoesInicioEstab=1)
  toledo   STX, &apos;1&apos;, &apos;0&apos; estável / &apos;8&apos; em movimento, &apos;0&apos;, peso com 6 dígitos, tara com 6 dígitos, CR
           lido com: Balanca=TOLEDO TipoRotinaBalanca=T CaracterInicio=2 CaracterFim=13
           PosicoesInicioPeso=4 PosicoesInicioEstab=2 TamanhoString=6 CaracterEstab=0
  lider    STX, &apos;E&apos; estável / &apos;I&apos; instável, peso com 6 dígitos, ETX
           lido com: Balanca=LIDER TipoRotinaBalanca=L CaracterInicio=2 CaracterFim=3
           PosicoesInicioPeso=2 PosicoesInicioEstab=1 TamanhoString=6 CaracterEstab=E
(&apos;parse&apos; e &apos;monitor&apos; leem estes formatos com --preset FORMATO.)
Códigos de saída: 0 concluído, 1 não foi possível preparar a pty ou a porta, ou ler o roteiro,
2 argumentos inválidos (entre eles um roteiro com uma linha inválida).</translation>
    </message>
    <message>
        <source>give one of --serial PATH or --tcp PORT</source>
        <translation>informe uma das opções --serial CAMINHO ou --tcp PORTA</translation>
    </message>
    <message>
        <source>unknown format &quot;%1&quot; (generic, toledo, lider)</source>
        <translation>formato desconhecido &quot;%1&quot; (generic, toledo, lider)</translation>
    </message>
    <message>
        <source>--rate needs a number of frames per second above 0 and up to 1000</source>
        <translation>--rate exige um número de quadros por segundo acima de 0 e até 1000</translation>
    </message>
    <message>
        <source>--seed needs a whole number</source>
        <translation>--seed exige um número inteiro</translation>
    </message>
    <message>
        <source>--tcp needs a port number (0 to 65535)</source>
        <translation>--tcp exige um número de porta (0 a 65535)</translation>
    </message>
    <message>
        <source>script %1: %2</source>
        <translation>roteiro %1: %2</translation>
    </message>
    <message>
        <source>cannot listen on 127.0.0.1:%1: %2</source>
        <translation>não foi possível escutar em 127.0.0.1:%1: %2</translation>
    </message>
    <message>
        <source>listening on 127.0.0.1:%1 (%2)</source>
        <translation>escutando em 127.0.0.1:%1 (%2)</translation>
    </message>
</context>
</TS>
