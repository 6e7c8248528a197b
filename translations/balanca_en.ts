<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>DialogoPorta</name>
    <message>
        <source>Porta serial da balança</source>
        <translation>Scale serial port</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Bits de dados</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Paridade</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Ímpar</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Espaço</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Bits de parada</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Controle de fluxo</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Hardware</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>Software</source>
        <translation>Software</translation>
    </message>
</context>
<context>
    <name>TCF_Balanca</name>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Nº Pesagem</source>
        <translation>Weighing No.</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Peso Bruto (Kg)</source>
        <translation>Gross Weight (kg)</translation>
    </message>
    <message>
        <source>Horário Peso</source>
        <translation>Weighing Time</translation>
    </message>
    <message>
        <source>Tara (Kg)</source>
        <translation>Tare (kg)</translation>
    </message>
    <message>
        <source>Horário</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Líquido (Kg)</source>
        <translation>Net (kg)</translation>
    </message>
    <message>
        <source>Saída Pendente</source>
        <translation>Exit Pending</translation>
    </message>
    <message>
        <source>Status Veículo</source>
        <translation>Vehicle Status</translation>
    </message>
    <message>
        <source>Criação</source>
        <translation>Creation</translation>
    </message>
    <message>
        <source>Ultima Alteração</source>
        <translation>Last Change</translation>
    </message>
    <message>
        <source>Peso Carregado</source>
        <translation>Loaded Weight</translation>
    </message>
    <message>
        <source>Diferença Carga</source>
        <translation>Load Difference</translation>
    </message>
    <message>
        <source>Última Alteração</source>
        <translation>Last Change</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Cancelamento</source>
        <translation>Cancellation</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Truck Scale</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>a</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Cabeçalho</source>
        <translation>Header</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancela a pesagem</source>
        <translation>Cancel the weighing</translation>
    </message>
    <message>
        <source>Liberar Divergência</source>
        <translation>Release Divergence</translation>
    </message>
    <message>
        <source>Imprimir &amp;Ticket</source>
        <translation>Print &amp;Ticket</translation>
    </message>
    <message>
        <source>Imprimir Ticket da Pesagem</source>
        <translation>Print the weighing ticket</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Fechadas</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Canceladas</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Data inicial</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Data final</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>Imprimir Ticket</source>
        <translation>Print Ticket</translation>
    </message>
    <message>
        <source>Situação das pesagens</source>
        <translation>Weighing status</translation>
    </message>
    <message>
        <source>Pesagens pendentes</source>
        <translation>Pending weighings</translation>
    </message>
    <message>
        <source>Pesagens fechadas</source>
        <translation>Closed weighings</translation>
    </message>
    <message>
        <source>Pesagens canceladas</source>
        <translation>Cancelled weighings</translation>
    </message>
    <message>
        <source>Avisos</source>
        <translation>Notices</translation>
    </message>
</context>
<context>
    <name>TCF_BalancaDetalhe</name>
    <message>
        <source>Pesagem</source>
        <translation>Weighing</translation>
    </message>
    <message>
        <source>UF/ Placa</source>
        <translation>State/ Plate</translation>
    </message>
    <message>
        <source>Entrada Veículo</source>
        <translation>Vehicle Entry</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Conferência</source>
        <translation>Check Weighing</translation>
    </message>
    <message>
        <source>Doc. de Controle</source>
        <translation>Control Doc.</translation>
    </message>
    <message>
        <source>Umidade</source>
        <translation>Moisture</translation>
    </message>
    <message>
        <source>Ard./Avar.</source>
        <translation>Burnt/Dam.</translation>
    </message>
    <message>
        <source>Impureza</source>
        <translation>Impurities</translation>
    </message>
    <message>
        <source>Esverdeado</source>
        <translation>Greenish</translation>
    </message>
    <message>
        <source>Transportadora</source>
        <translation>Carrier</translation>
    </message>
    <message>
        <source>Marca Caminhão</source>
        <translation>Truck Make</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Driver</translation>
    </message>
    <message>
        <source>Identidade</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Container</translation>
    </message>
    <message>
        <source>UF/ Placa Container</source>
        <translation>Container State/ Plate</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Carga</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Peso Carregado</source>
        <translation>Loaded Weight</translation>
    </message>
    <message>
        <source>(Romaneio)</source>
        <translation>(Load List)</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Justificativa Tara</source>
        <translation>Tare Justification</translation>
    </message>
    <message>
        <source>Detalhes da Balança</source>
        <translation>Truck Scale Details</translation>
    </message>
    <message>
        <source>&amp;Configurar</source>
        <translation>&amp;Configure</translation>
    </message>
    <message>
        <source>Configurar a porta serial da balança</source>
        <translation>Configure the scale serial port</translation>
    </message>
    <message>
        <source>Liberar Divergência</source>
        <translation>Release Divergence</translation>
    </message>
    <message>
        <source>Peso &amp;Bruto</source>
        <translation>&amp;Gross Weight</translation>
    </message>
    <message>
        <source>   &amp;Tara</source>
        <translation>   &amp;Tare</translation>
    </message>
    <message>
        <source>&amp;Peso Bruto</source>
        <translation>Gross &amp;Weight</translation>
    </message>
    <message>
        <source>T&amp;ara</source>
        <translation>T&amp;are</translation>
    </message>
    <message>
        <source>Entradas de veículo abertas desta placa (F3)</source>
        <translation>Open vehicle entries for this plate (F3)</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Pesquisar entrada de veículo</source>
        <translation>Search vehicle entry</translation>
    </message>
    <message>
        <source>Descrição da entrada</source>
        <translation>Entry description</translation>
    </message>
    <message>
        <source>Peso na balança</source>
        <translation>Weight on the scale</translation>
    </message>
    <message>
        <source>Peso Bruto (Kg)</source>
        <translation>Gross Weight (kg)</translation>
    </message>
    <message>
        <source>Tara (Kg)</source>
        <translation>Tare (kg)</translation>
    </message>
    <message>
        <source>Data Peso Bruto</source>
        <translation>Gross Weight Date</translation>
    </message>
    <message>
        <source>Data Tara</source>
        <translation>Tare Date</translation>
    </message>
    <message>
        <source>Líquido (Kg)</source>
        <translation>Net (kg)</translation>
    </message>
    <message>
        <source>Conferir Peso Bruto</source>
        <translation>Check Gross Weight</translation>
    </message>
    <message>
        <source>Conferir Tara</source>
        <translation>Check Tare</translation>
    </message>
    <message>
        <source>Peso Bruto conferido</source>
        <translation>Checked gross weight</translation>
    </message>
    <message>
        <source>Tara conferida</source>
        <translation>Checked tare</translation>
    </message>
    <message>
        <source>Data da conferência do peso bruto</source>
        <translation>Gross weight check date</translation>
    </message>
    <message>
        <source>Usuário da conferência do peso bruto</source>
        <translation>Gross weight check user</translation>
    </message>
    <message>
        <source>Data da conferência da tara</source>
        <translation>Tare check date</translation>
    </message>
    <message>
        <source>Usuário da conferência da tara</source>
        <translation>Tare check user</translation>
    </message>
    <message>
        <source>Observação da conferência</source>
        <translation>Check notes</translation>
    </message>
    <message>
        <source>UF Container</source>
        <translation>Container State</translation>
    </message>
    <message>
        <source>Placa Container</source>
        <translation>Container Plate</translation>
    </message>
    <message>
        <source>Peso Carregado (Romaneio)</source>
        <translation>Loaded Weight (Load List)</translation>
    </message>
    <message>
        <source>Diferença de Carga</source>
        <translation>Load Difference</translation>
    </message>
    <message>
        <source>Tara Veículo</source>
        <translation>Vehicle Tare</translation>
    </message>
    <message>
        <source>Diferença de Tara</source>
        <translation>Tare Difference</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Configure</translation>
    </message>
    <message>
        <source>Liberar divergências dos itens da pesagem</source>
        <translation>Release divergences of the weighing trips</translation>
    </message>
    <message>
        <source>Pesagens Controle Saída/Entrada</source>
        <translation>Exit/Entry Control Weighings</translation>
    </message>
    <message>
        <source>&amp;Inclui</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>Inclui Item da Pesagem</source>
        <translation>Add a weighing trip</translation>
    </message>
    <message>
        <source>Altera Item da Pesagem</source>
        <translation>Change the weighing trip</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Pesagem Saída</source>
        <translation>Exit Weighing</translation>
    </message>
    <message>
        <source>Pesagem Entrada</source>
        <translation>Entry Weighing</translation>
    </message>
    <message>
        <source>Alte&amp;ra</source>
        <translation>Ed&amp;it</translation>
    </message>
</context>
<context>
    <name>TCF_BalancaRelatorio</name>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Nº Pesagem</source>
        <translation>Weighing No.</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Gross</translation>
    </message>
    <message>
        <source>Horário</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Remarks</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
</context>
<context>
    <name>TCF_Login</name>
    <message>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <source>Digite o nome e a Senha do Usuário</source>
        <translation>Type the user&apos;s name and password</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TCF_Pesquisa</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Comandos da pesquisa</source>
        <translation>Search commands</translation>
    </message>
    <message>
        <source>Pesquisa por palavra</source>
        <translation>Search by word</translation>
    </message>
    <message>
        <source>Palavra a pesquisar</source>
        <translation>Word to search for</translation>
    </message>
    <message>
        <source>Registros encontrados</source>
        <translation>Records found</translation>
    </message>
</context>
<context>
    <name>TCF_PesquisaPalavra</name>
    <message>
        <source>Iniciado</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Coluna da pesquisa</source>
        <translation>Search column</translation>
    </message>
    <message>
        <source>Operador da pesquisa</source>
        <translation>Search operator</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>TF_Balanca</name>
    <message>
        <source>É necessário selecionar a Categoria !</source>
        <translation>You must select the Category!</translation>
    </message>
    <message>
        <source>Confirma o cancelamento da Pesagem %1?</source>
        <translation>Confirm the cancellation of weighing %1?</translation>
    </message>
    <message>
        <source>Usuário sem permissão para Liberar Divergência de Peso!</source>
        <translation>User not allowed to release weight divergences!</translation>
    </message>
    <message>
        <source>Diferença de peso maior que o limite permitido</source>
        <translation>Weight difference beyond the allowed limit</translation>
    </message>
    <message>
        <source>Imprimindo o ticket...</source>
        <translation>Printing the ticket...</translation>
    </message>
    <message>
        <source>Capturas da Pesagem</source>
        <translation>Weighing Captures</translation>
    </message>
    <message>
        <source>Informe a data inicial da pesquisa.</source>
        <translation>Enter the start date of the search.</translation>
    </message>
    <message>
        <source>Informe a data final da pesquisa.</source>
        <translation>Enter the end date of the search.</translation>
    </message>
    <message>
        <source>A data inicial &quot;%1&quot; não é uma data válida.</source>
        <translation>The start date &quot;%1&quot; is not a valid date.</translation>
    </message>
    <message>
        <source>A data final &quot;%1&quot; não é uma data válida.</source>
        <translation>The end date &quot;%1&quot; is not a valid date.</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalhe</name>
    <message>
        <source>Sem leitura</source>
        <translation>No reading</translation>
    </message>
    <message>
        <source>Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>The vehicle is inactive in the system. Please check!</translation>
    </message>
    <message>
        <source>Informe a placa!</source>
        <translation>Enter the plate!</translation>
    </message>
    <message>
        <source>Controle de Veículo não cadastrado no Sistema!</source>
        <translation>Vehicle entry not registered in the system!</translation>
    </message>
    <message>
        <source>Sem ligação com a balança</source>
        <translation>No link to the scale</translation>
    </message>
    <message>
        <source>Capturas</source>
        <translation>Captures</translation>
    </message>
    <message>
        <source>Capturas de peso registradas da pesagem (Ctrl+H)</source>
        <translation>Recorded weight captures of the weighing (Ctrl+H)</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalheItem</name>
    <message>
        <source>Pesagem</source>
        <translation>Weighing</translation>
    </message>
    <message>
        <source>UF/ Placa</source>
        <translation>State/ Plate</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Kg</source>
        <translation>kg</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Pesagem Saída</source>
        <translation>Exit Weighing</translation>
    </message>
    <message>
        <source>Pesagem Entrada</source>
        <translation>Entry Weighing</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Pesagem Controle Saída/Entrada</source>
        <translation>Exit/Entry Control Weighing</translation>
    </message>
    <message>
        <source>Peso &amp;Bruto</source>
        <translation>&amp;Gross Weight</translation>
    </message>
    <message>
        <source>Peso &amp;Entrada</source>
        <translation>&amp;Entry Weight</translation>
    </message>
    <message>
        <source>Ler o peso bruto</source>
        <translation>Read the gross weight</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Peso na balança</source>
        <translation>Weight on the scale</translation>
    </message>
    <message>
        <source>Capturar peso de saída</source>
        <translation>Capture the exit weight</translation>
    </message>
    <message>
        <source>Peso Saída (Kg)</source>
        <translation>Exit Weight (kg)</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Exit Date</translation>
    </message>
    <message>
        <source>Capturar peso de entrada</source>
        <translation>Capture the entry weight</translation>
    </message>
    <message>
        <source>Peso Entrada (Kg)</source>
        <translation>Entry Weight (kg)</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Entry Date</translation>
    </message>
    <message>
        <source>Diferença (Kg)</source>
        <translation>Difference (kg)</translation>
    </message>
    <message>
        <source>Usuário da justificativa</source>
        <translation>Justification user</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalheItemJustificativa</name>
    <message>
        <source>Justificativa Divergência</source>
        <translation>Divergence Justification</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma e Fecha</source>
        <translation>Confirm and close</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Justificativa</source>
        <translation>&amp;Justification</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>É necessário informar uma justificativa maior que quinze caracteres!</source>
        <translation>The justification must be at least fifteen characters long!</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalheLocalEmbarque</name>
    <message>
        <source>   &amp;Bruto Final</source>
        <translation>   Final &amp;Gross</translation>
    </message>
    <message>
        <source>            &amp;Tara</source>
        <translation>            &amp;Tare</translation>
    </message>
    <message>
        <source>Bruto &amp;Parcial</source>
        <translation>&amp;Partial Gross</translation>
    </message>
    <message>
        <source>Ler o peso bruto &quot;Parcial&quot;</source>
        <translation>Read the &quot;Partial&quot; gross weight</translation>
    </message>
    <message>
        <source>Bruto Parcial</source>
        <translation>Partial Gross</translation>
    </message>
    <message>
        <source>Peso Bruto Parcial (Kg)</source>
        <translation>Partial Gross Weight (kg)</translation>
    </message>
    <message>
        <source>Data Peso Bruto Parcial</source>
        <translation>Partial Gross Weight Date</translation>
    </message>
    <message>
        <source>1ª Pesagem</source>
        <translation>1st Weighing</translation>
    </message>
    <message>
        <source>2ª Pesagem</source>
        <translation>2nd Weighing</translation>
    </message>
    <message>
        <source>Local de carregamento da 1ª Pesagem</source>
        <translation>Loading site of the 1st weighing</translation>
    </message>
    <message>
        <source>Local de carregamento da 2ª Pesagem</source>
        <translation>Loading site of the 2nd weighing</translation>
    </message>
    <message>
        <source>&amp;Liberar Divergência</source>
        <translation>&amp;Release Divergence</translation>
    </message>
    <message>
        <source>&amp;Reabrir Pesagem</source>
        <translation>Re&amp;open Weighing</translation>
    </message>
    <message>
        <source>&amp;Fechar Pesagem</source>
        <translation>C&amp;lose Weighing</translation>
    </message>
    <message>
        <source>Estornar Peso Bruto Final</source>
        <translation>Reverse the final gross weight</translation>
    </message>
    <message>
        <source>Ler o Peso Bruto Final</source>
        <translation>Read the final gross weight</translation>
    </message>
    <message>
        <source>Estornar Peso Bruto Parcial</source>
        <translation>Reverse the partial gross weight</translation>
    </message>
    <message>
        <source>Ler o Peso Bruto Parcial</source>
        <translation>Read the partial gross weight</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar o Peso Bruto Parcial é necessário estornar a Tara</source>
        <translation>Attention! Before reversing the partial gross weight, the tare must be reversed</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar o Peso Bruto Final é necessário estornar a Tara</source>
        <translation>Attention! Before reversing the final gross weight, the tare must be reversed</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Parcial</source>
        <translation>Attention! Before reversing the tare, the partial gross weight must be reversed</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Final</source>
        <translation>Attention! Before reversing the tare, the final gross weight must be reversed</translation>
    </message>
    <message>
        <source>Pesagem</source>
        <translation>Weighing</translation>
    </message>
    <message>
        <source>Local Carregamento</source>
        <translation>Loading Site</translation>
    </message>
</context>
<context>
    <name>TF_BalancaRelatorio</name>
    <message>
        <source>Empresa: </source>
        <translation>Company: </translation>
    </message>
    <message>
        <source>Data: </source>
        <translation>Date: </translation>
    </message>
    <message>
        <source>Categoria: </source>
        <translation>Category: </translation>
    </message>
    <message>
        <source>Situação: </source>
        <translation>Status: </translation>
    </message>
    <message>
        <source>( X ) Pendentes</source>
        <translation>( X ) Pending</translation>
    </message>
    <message>
        <source>(   ) Pendentes</source>
        <translation>(   ) Pending</translation>
    </message>
    <message>
        <source>        ( X ) Fechadas</source>
        <translation>        ( X ) Closed</translation>
    </message>
    <message>
        <source>        (   ) Fechadas</source>
        <translation>        (   ) Closed</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Do you delete record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Do you save record?</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>A gravação interrompida pela queda da conexão já tinha sido concluída no banco de dados: nada foi gravado em dobro.</source>
        <translation>The save cut off by the lost connection had already been completed in the database: nothing was saved twice.</translation>
    </message>
    <message>
        <source>A gravação interrompida pela queda da conexão não tinha chegado ao banco de dados: foi feita agora.</source>
        <translation>The save cut off by the lost connection had not reached the database: it has been made now.</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid5</name>
    <message>
        <source>EntryGrid5</source>
        <translation>EntryGrid5</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Report</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>A transação em andamento já tinha falhado por um erro anterior: nada foi gravado. Tente novamente.</source>
        <translation>The transaction in progress had already failed on an earlier error: nothing was saved. Try again.</translation>
    </message>
    <message>
        <source>Não foi possível saber se a gravação interrompida pela queda da conexão foi concluída: tente gravar de novo em instantes.</source>
        <translation>It could not be told whether the save cut off by the lost connection was completed: try saving again in a moment.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados. A conexão é do sistema que abriu o módulo, e ele não permite refazê-la aqui: feche a janela de pesagem e abra-a de novo depois que o sistema se reconectar.</source>
        <translation>No connection to the database. The connection belongs to the system that opened the module, which does not allow it to be made again here: close the weighing window and open it again once the system has reconnected.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados. O que foi digitado continua na janela: quando o banco voltar, repita a operação (a conexão é refeita sozinha e nada é gravado em dobro).</source>
        <translation>No connection to the database. What was typed stays in the window: when the database is back, repeat the operation (the connection is made again by itself and nothing is saved twice).</translation>
    </message>
</context>
<context>
    <name>TF_EscolhaImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma a impressora escolhida</source>
        <translation>Confirms the chosen printer</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Fila de impressão</source>
        <translation>Print &amp;queue</translation>
    </message>
    <message>
        <source>Filas de impressão</source>
        <translation>Print queues</translation>
    </message>
    <message>
        <source>&amp;Arquivo ou dispositivo</source>
        <translation>&amp;File or device</translation>
    </message>
    <message>
        <source>Caminho do arquivo ou dispositivo</source>
        <translation>Path of the file or device</translation>
    </message>
    <message>
        <source>Procurar arquivo</source>
        <translation>Browse for a file</translation>
    </message>
    <message>
        <source>Escolha uma fila de impressão.</source>
        <translation>Choose a print queue.</translation>
    </message>
    <message>
        <source>Informe o arquivo ou dispositivo.</source>
        <translation>Enter the file or device.</translation>
    </message>
    <message>
        <source>Arquivo ou dispositivo</source>
        <translation>File or device</translation>
    </message>
    <message>
        <source>Procurando as impressoras...</source>
        <translation>Looking for printers...</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criteria</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Insere um critério (Insert)</source>
        <translation>Adds a criterion (Insert)</translation>
    </message>
    <message>
        <source>Exclui o critério (Ctrl+Delete)</source>
        <translation>Deletes the criterion (Ctrl+Delete)</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>Invalid date!</translation>
    </message>
    <message>
        <source>Formato válido : DD/MM/AAAA</source>
        <translation>Valid format : DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>Error in the selection criteria!</translation>
    </message>
    <message>
        <source>Lista de números ambígua! Separe os números com ponto e vírgula (;), por exemplo: 1,5; 2,5</source>
        <translation>Ambiguous list of numbers! Separate the numbers with a semicolon (;), for example: 1,5; 2,5</translation>
    </message>
    <message>
        <source>Lista de números separados por ponto e vírgula (;), por exemplo: 1,5; 2,5</source>
        <translation>List of numbers separated by semicolons (;), for example: 1,5; 2,5</translation>
    </message>
    <message>
        <source>Lista de valores separados por vírgula (,)</source>
        <translation>List of values separated by commas (,)</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
</context>
<context>
    <name>TF_LoginOrdemCompra</name>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>User name and password do not match!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemJustificativaDivergenciaCarregamento</name>
    <message>
        <source>Justificativa Diferença de Peso</source>
        <translation>Weight Difference Justification</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar Justificativa</source>
        <translation>Save the justification</translation>
    </message>
    <message>
        <source>Gravar</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Justifique a diferença para continuar!</source>
        <translation>Justify the difference to continue!</translation>
    </message>
    <message>
        <source>&amp;Justificativa</source>
        <translation>&amp;Justification</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Título da coluna %1</source>
        <translation>Column %1 heading</translation>
    </message>
    <message>
        <source>Valor da coluna %1</source>
        <translation>Column %1 value</translation>
    </message>
    <message>
        <source>Modelo do e-mail de divergência de peso</source>
        <translation>Weight divergence e-mail template</translation>
    </message>
    <message>
        <source>Modelo do e-mail de divergência de tara</source>
        <translation>Tare divergence e-mail template</translation>
    </message>
    <message>
        <source>Pesagem Anterior</source>
        <translation>Previous Weighing</translation>
    </message>
    <message>
        <source>Pesagem Caminhão</source>
        <translation>Truck Weighing</translation>
    </message>
    <message>
        <source>Pesagem Atual</source>
        <translation>Current Weighing</translation>
    </message>
    <message>
        <source>Peso Carregamento</source>
        <translation>Loading Weight</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Limite Maior</source>
        <translation>Upper Limit</translation>
    </message>
    <message>
        <source>Limite Menor</source>
        <translation>Lower Limit</translation>
    </message>
    <message>
        <source>A justificativa deverá conter pelo menos 10 (Dez) caracteres!</source>
        <translation>The justification must contain at least 10 (ten) characters!</translation>
    </message>
    <message>
        <source>Operação Cancelada! Erro ao gravar justificativa. </source>
        <translation>Operation cancelled! Error saving the justification. </translation>
    </message>
    <message>
        <source>Enviando o e-mail de liberação...</source>
        <translation>Sending the release e-mail...</translation>
    </message>
    <message>
        <source>A empresa da pesagem não tem conta de e-mail que este usuário possa usar.</source>
        <translation>The weighing&apos;s company has no e-mail account this user may use.</translation>
    </message>
    <message>
        <source>Nenhum superior do usuário tem endereço de e-mail cadastrado.</source>
        <translation>None of the user&apos;s superiors has an e-mail address on file.</translation>
    </message>
    <message>
        <source>A liberação foi gravada, mas o e-mail não foi enviado: </source>
        <translation>The release was saved, but the e-mail was not sent: </translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search Mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches anywhere in the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the beginning of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>Error in the filter!</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Tick All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Untick All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Seleção múltipla</source>
        <translation>Multiple selection</translation>
    </message>
    <message>
        <source>Registros encontrados</source>
        <translation>Records found</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>Choose one of the states, &quot;Active&quot; or &quot;Inactive&quot;!</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Salvar P&amp;DF</source>
        <translation>Save P&amp;DF</translation>
    </message>
    <message>
        <source>Salvar o relatório em um arquivo PDF</source>
        <translation>Save the report as a PDF file</translation>
    </message>
    <message>
        <source>Salvar PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Page</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Page Width</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Whole Page</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Actual Size</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Go to page ...</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Inconsistências</source>
        <translation>Inconsistencies</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Posting Inconsistencies</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
</context>
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Report Title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
</context>
<context>
    <name>TF_TrilhaCaptura</name>
    <message>
        <source>Capturas da Pesagem %1</source>
        <translation>Captures of Weighing %1</translation>
    </message>
    <message>
        <source>Capturas de peso</source>
        <translation>Weight captures</translation>
    </message>
    <message>
        <source>Data/Hora</source>
        <translation>Date/Time</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Valor (Kg)</source>
        <translation>Value (Kg)</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Leitura Estável</source>
        <translation>Stable Reading</translation>
    </message>
    <message>
        <source>Estação</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Viagem</source>
        <translation>Trip</translation>
    </message>
    <message>
        <source>Sim</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>A pesagem ainda não foi gravada: não há capturas registradas.</source>
        <translation>The weighing has not been saved yet: no captures are recorded.</translation>
    </message>
</context>
<context>
    <name>banco</name>
    <message>
        <source>A liberação não foi confirmada por um usuário com permissão, ou a confirmação expirou. Confirme o login do supervisor novamente.</source>
        <translation>The release was not confirmed by a user with the right, or the confirmation expired. Confirm the supervisor&apos;s login again.</translation>
    </message>
    <message>
        <source>A Pesagem foi alterada ou cancelada em outra estação depois de listada. Consulte os dados novamente.</source>
        <translation>The weighing was changed or cancelled at another station after it was listed. Search again.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para a empresa desta pesagem.</source>
        <translation>The user may not work with this weighing&apos;s company.</translation>
    </message>
    <message>
        <source>A justificativa da liberação deve ter de 10 a 1020 caracteres.</source>
        <translation>The release justification must have 10 to 1020 characters.</translation>
    </message>
    <message>
        <source>A empresa da pesagem não tem modelo de aviso de divergência de tara.</source>
        <translation>The weighing&apos;s company has no tare divergence notice template.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para digitar o peso nesta categoria de pesagem.</source>
        <translation>The user may not type weights in this weighing category.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>The user may not add records.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>The user may not change records.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para excluir registros.</source>
        <translation>The user may not delete records.</translation>
    </message>
    <message>
        <source>Operação não Permitida! Já existe uma pesagem aberta para este caminhão!</source>
        <translation>Operation not allowed! This truck already has an open weighing!</translation>
    </message>
    <message>
        <source>Somente o técnico (valmo_admin) pode alterar a porta da balança.</source>
        <translation>Only the technician (valmo_admin) may change the scale&apos;s port.</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído em outra estação. Consulte os dados novamente.</source>
        <translation>The record was changed or deleted at another station. Search the data again.</translation>
    </message>
</context>
<context>
    <name>captura</name>
    <message>
        <source>Arquivo %1 não encontrado! Verifique se o nome do arquivo está correto nas Configurações do Sistema! </source>
        <translation>File %1 not found! Check that the file name is correct in the System Settings! </translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar o Peso Bruto é necessário estornar a Tara</source>
        <translation>Attention! Before reversing the gross weight, the tare must be reversed</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto</source>
        <translation>Attention! Before reversing the tare, the gross weight must be reversed</translation>
    </message>
    <message>
        <source>Atenção! Operação não permitida, usuário sem permissão de estorno na Categoria de Pesagem %1-%2</source>
        <translation>Attention! Operation not allowed, the user may not reverse weights in Weighing Category %1-%2</translation>
    </message>
    <message>
        <source>Não é possível conferir o Peso Bruto, pois o mesmo ainda não foi capturado! Verifique! </source>
        <translation>The gross weight cannot be checked, as it has not been captured yet! Please verify! </translation>
    </message>
    <message>
        <source>Não é possível conferir a Tara pois o Peso Bruto já foi capturado! Verifique! </source>
        <translation>The tare cannot be checked, as the gross weight has already been captured! Please verify! </translation>
    </message>
    <message>
        <source>Não é possível conferir a Tara pois a mesma ainda não foi capturada! Verifique! </source>
        <translation>The tare cannot be checked, as it has not been captured yet! Please verify! </translation>
    </message>
    <message>
        <source>A tara pesada está menor do que a permitida(%1), deve-se justificar!</source>
        <translation>The weighed tare is lower than allowed (%1) and must be justified!</translation>
    </message>
    <message>
        <source>A tara pesada está maior do que a permitida(%1), deve-se justificar!</source>
        <translation>The weighed tare is higher than allowed (%1) and must be justified!</translation>
    </message>
    <message>
        <source>Estornar Tara</source>
        <translation>Reverse Tare</translation>
    </message>
    <message>
        <source>Estornar Peso Bruto</source>
        <translation>Reverse Gross Weight</translation>
    </message>
    <message>
        <source>Ler a tara</source>
        <translation>Read the tare</translation>
    </message>
    <message>
        <source>Ler o peso bruto</source>
        <translation>Read the gross weight</translation>
    </message>
    <message>
        <source>Atenção! O peso da balança não está estável. Aguarde a estabilização (visor verde) e capture novamente.</source>
        <translation>Attention! The scale weight is not stable. Wait until it settles (green display) and capture again.</translation>
    </message>
</context>
<context>
    <name>embarque</name>
    <message>
        <source>Caixaria</source>
        <translation>Boxing room</translation>
    </message>
    <message>
        <source>Tendal</source>
        <translation>Hanging room</translation>
    </message>
    <message>
        <source>Primeiro deve-se registrar a pesagem da &quot;Tara&quot;.</source>
        <translation>The &quot;Tare&quot; must be weighed first.</translation>
    </message>
    <message>
        <source>Informe o Local de Carregamento da &quot;2ª Pesagem&quot;.</source>
        <translation>Enter the loading site of the &quot;2nd Weighing&quot;.</translation>
    </message>
    <message>
        <source>Informe o Local de Carregamento da &quot;1ª Pesagem&quot;.</source>
        <translation>Enter the loading site of the &quot;1st Weighing&quot;.</translation>
    </message>
    <message>
        <source>A &quot;1ª Pesagem&quot; e a &quot;2ª Pesagem&quot; não podem ter o mesmo &quot;Local de carregamento&quot;.</source>
        <translation>The &quot;1st Weighing&quot; and the &quot;2nd Weighing&quot; cannot have the same &quot;Loading site&quot;.</translation>
    </message>
</context>
<context>
    <name>envio</name>
    <message>
        <source>Biblioteca de e-mail %1 não encontrada ou inválida: %2</source>
        <translation>Mail library %1 not found or invalid: %2</translation>
    </message>
    <message>
        <source>A biblioteca de e-mail %1 não tem a função Enviar.</source>
        <translation>The mail library %1 has no Enviar function.</translation>
    </message>
</context>
<context>
    <name>exportaGridExcel</name>
    <message>
        <source>Exportar dados do grid</source>
        <translation>Export grid data</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>File extension not supported!</translation>
    </message>
    <message>
        <source>Exportando...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>Exportação do grid concluída.</source>
        <translation>Grid export finished.</translation>
    </message>
</context>
<context>
    <name>impressao</name>
    <message>
        <source>Planilha</source>
        <translation>Sheet</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>The file %1 could not be written.</translation>
    </message>
    <message>
        <source>O arquivo passaria do tamanho máximo do formato.</source>
        <translation>The file would exceed the format&apos;s maximum size.</translation>
    </message>
    <message>
        <source>A planilha aceita no máximo %1 colunas.</source>
        <translation>A sheet holds at most %1 columns.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a impressora.</source>
        <translation>The printer could not be opened.</translation>
    </message>
    <message>
        <source>Não foi possível executar o comando lp para imprimir na fila %1: %2</source>
        <translation>The lp command could not be run to print on queue %1: %2</translation>
    </message>
    <message>
        <source>A impressão na fila %1 não terminou em %2 segundos.</source>
        <translation>Printing on queue %1 did not finish within %2 seconds.</translation>
    </message>
    <message>
        <source>código de saída %1</source>
        <translation>exit code %1</translation>
    </message>
    <message>
        <source>A impressão na fila %1 falhou: %2</source>
        <translation>Printing on queue %1 failed: %2</translation>
    </message>
    <message>
        <source>Não foi possível abrir %1 para impressão: %2</source>
        <translation>%1 could not be opened for printing: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar em %1: %2</source>
        <translation>Could not write to %1: %2</translation>
    </message>
    <message>
        <source>Nenhuma impressora foi escolhida.</source>
        <translation>No printer was chosen.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>Could not write the file %1: %2</translation>
    </message>
</context>
<context>
    <name>itens</name>
    <message>
        <source>É Necessário informar a tara!</source>
        <translation>The tare must be weighed first!</translation>
    </message>
    <message>
        <source>Atenção! Possui um registro de saída sem o peso de Entrada!</source>
        <translation>Attention! There is an exit without its entry weight!</translation>
    </message>
    <message>
        <source>Atenção! É necessário justificar o ultimo registro divergente!</source>
        <translation>Attention! The last divergent trip must be justified!</translation>
    </message>
    <message>
        <source>Atenção! O peso de Saída não pode ser menor que a Tara</source>
        <translation>Attention! The exit weight cannot be lower than the tare</translation>
    </message>
    <message>
        <source>Atenção! É Necessário informar a Data Entrada!</source>
        <translation>Attention! The entry date is required!</translation>
    </message>
    <message>
        <source>Atenção! É Necessário informar a Data Saída!</source>
        <translation>Attention! The exit date is required!</translation>
    </message>
    <message>
        <source>Atenção! Para Justificar a Pesagem é Necessário informar o Peso Saída e o Peso Entrada!</source>
        <translation>Attention! To justify the weighing, both the exit and the entry weights are required!</translation>
    </message>
    <message>
        <source>Atenção! Não possui divergência de pesos para justificar!</source>
        <translation>Attention! There is no weight divergence to justify!</translation>
    </message>
    <message>
        <source>Atenção! Registro já Justificado!</source>
        <translation>Attention! Trip already justified!</translation>
    </message>
</context>
<context>
    <name>justificativa</name>
    <message>
        <source>Nenhum romaneio está vinculado à Pesagem %1.</source>
        <translation>No load list is linked to weighing %1.</translation>
    </message>
</context>
<context>
    <name>notificacao</name>
    <message>
        <source>Email do Remetente não configurado para envio das Divergências de Taras, verifique as configurações no &quot;Notify&quot;!</source>
        <translation>Sender email not configured for sending tare divergences, check the settings in &quot;Notify&quot;!</translation>
    </message>
    <message>
        <source>Erro no Envio de Email!</source>
        <translation>Error sending email!</translation>
    </message>
</context>
<context>
    <name>registro::AvisoOutrasEstacoes</name>
    <message numerus="yes">
        <source>%n pesagem(ns) alterada(s) em outras estações: pesquise novamente (F5)</source>
        <translation>
            <numerusform>%n weighing changed at other stations: search again (F5)</numerusform>
            <numerusform>%n weighings changed at other stations: search again (F5)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>regras</name>
    <message>
        <source>Atenção! A Pesagem não pode ser alterada, romaneio %1 já foi faturado.</source>
        <translation>Attention! The weighing cannot be changed, load list %1 has already been invoiced.</translation>
    </message>
    <message>
        <source>É necessário justificar a diferença de peso da tara, por favor verifique!</source>
        <translation>The tare weight difference must be justified, please check!</translation>
    </message>
    <message>
        <source>É necessário informar TODOS os campos de classificação de grãos!</source>
        <translation>ALL grain classification fields must be filled in!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Já existe uma pesagem aberta para este caminhão!</source>
        <translation>Operation not allowed! There is already an open weighing for this truck!</translation>
    </message>
    <message>
        <source>Não foi localizado nenhum Romaneio ligado a este caminhão! Verifique se foi digitado a placa do caminhão no Romaneio!</source>
        <translation>No load list linked to this truck was found! Check that the truck plate was entered in the load list!</translation>
    </message>
    <message>
        <source>Existem pedidos que não foram expedidos! (%1)</source>
        <translation>There are orders that have not been shipped! (%1)</translation>
    </message>
    <message>
        <source>Operação não permitida! O Peso líquido não pode ser menor que zero! Verifique!</source>
        <translation>Operation not allowed! The net weight cannot be less than zero! Please check!</translation>
    </message>
    <message>
        <source>Atenção! A placa não foi informada corretamente! Por favor verifique</source>
        <translation>Attention! The plate was not entered correctly! Please check</translation>
    </message>
    <message>
        <source>Atenção! Obrigatório informar a Entrada do Veículo no Balanção!</source>
        <translation>Attention! The vehicle entry is required at the truck scale!</translation>
    </message>
    <message>
        <source>Controle de Veículo não cadastrado no Sistema!</source>
        <translation>Vehicle entry not registered in the system!</translation>
    </message>
    <message>
        <source>Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio %1!</source>
        <translation>The weighing could not be cancelled because it is already linked to load list %1!</translation>
    </message>
    <message>
        <source>Não foi possível cancelar a Pesagem porque ela já está vinculada a Recepção de Produtos %1!</source>
        <translation>The weighing could not be cancelled because it is already linked to goods receipt %1!</translation>
    </message>
    <message>
        <source>Não foi possível cancelar a Pesagem porque ela já está vinculada a Nota de Saída %1, de %2!</source>
        <translation>The weighing could not be cancelled because it is already linked to outgoing invoice %1, of %2!</translation>
    </message>
    <message>
        <source>A Pesagem foi alterada ou cancelada em outra estação depois de listada. Consulte os dados novamente.</source>
        <translation>The weighing was changed or cancelled at another station after it was listed. Search again.</translation>
    </message>
</context>
<context>
    <name>scale::ClientSocket</name>
    <message>
        <source>A comunicação com a balança em &quot;%1:%2&quot; foi interrompida. Verifique se a Balança está ligada e conectada à rede.</source>
        <translation>Communication with the scale at &quot;%1:%2&quot; was interrupted. Check that the scale is switched on and connected to the network.</translation>
    </message>
</context>
<context>
    <name>scale::ComPort</name>
    <message>
        <source>A comunicação com a balança na porta &quot;%1&quot; foi interrompida. Verifique se a Balança está ligada e conectada na Estação de Trabalho.</source>
        <translation>Communication with the scale on port &quot;%1&quot; was interrupted. Check that the scale is switched on and connected to the workstation.</translation>
    </message>
</context>
<context>
    <name>scale::LeituraBalanca</name>
    <message>
        <source>A balança envia leituras mais depressa do que podem ser lidas com o tempo de espera de %1 ms; leituras foram descartadas. Verifique a configuração da balança.</source>
        <translation>The scale sends readings faster than they can be read with a waiting time of %1 ms; readings were discarded. Check the scale settings.</translation>
    </message>
</context>
<context>
    <name>scale::Rotinas</name>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>Configured communication port &quot;%1&quot; does not exist or is unavailable.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;%1:%2
%3</source>
        <translation>Could not open the communication port &quot;%1:%2
%3</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>Attention! Scale not found! Check that the scale is switched on and connected to the workstation!!</translation>
    </message>
</context>
<context>
    <name>trilha</name>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Bruto Parcial</source>
        <translation>Partial Gross</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Conferência Bruto</source>
        <translation>Gross Check</translation>
    </message>
    <message>
        <source>Conferência Tara</source>
        <translation>Tare Check</translation>
    </message>
    <message>
        <source>Saída do Item</source>
        <translation>Trip Exit</translation>
    </message>
    <message>
        <source>Entrada do Item</source>
        <translation>Trip Entry</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Arquivo de peso</source>
        <translation>Weight file</translation>
    </message>
    <message>
        <source>Digitado</source>
        <translation>Typed</translation>
    </message>
    <message>
        <source>Fechamento manual</source>
        <translation>Manual closing</translation>
    </message>
    <message>
        <source>Reabertura manual</source>
        <translation>Manual reopening</translation>
    </message>
    <message>
        <source>Digitado fora do módulo</source>
        <translation>Typed outside the module</translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>The file already exists. Do you want to replace it?</translation>
    </message>
</context>
<context>
    <name>ui::MessageBox</name>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
</context>
</TS>
