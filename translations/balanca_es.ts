<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>DialogoPorta</name>
    <message>
        <source>Porta serial da balança</source>
        <translation>Puerto serie de la balanza</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Velocidade</source>
        <translation>Velocidad</translation>
    </message>
    <message>
        <source>Bits de dados</source>
        <translation>Bits de datos</translation>
    </message>
    <message>
        <source>Paridade</source>
        <translation>Paridad</translation>
    </message>
    <message>
        <source>Nenhuma</source>
        <translation>Ninguna</translation>
    </message>
    <message>
        <source>Ímpar</source>
        <translation>Impar</translation>
    </message>
    <message>
        <source>Par</source>
        <translation>Par</translation>
    </message>
    <message>
        <source>Marca</source>
        <translation>Marca</translation>
    </message>
    <message>
        <source>Espaço</source>
        <translation>Espacio</translation>
    </message>
    <message>
        <source>Bits de parada</source>
        <translation>Bits de parada</translation>
    </message>
    <message>
        <source>Controle de fluxo</source>
        <translation>Control de flujo</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>Ninguno</translation>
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
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Nº Pesagem</source>
        <translation>Nº Pesaje</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>Peso Bruto (Kg)</source>
        <translation>Peso Bruto (Kg)</translation>
    </message>
    <message>
        <source>Horário Peso</source>
        <translation>Hora Peso</translation>
    </message>
    <message>
        <source>Tara (Kg)</source>
        <translation>Tara (Kg)</translation>
    </message>
    <message>
        <source>Horário</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Líquido (Kg)</source>
        <translation>Neto (Kg)</translation>
    </message>
    <message>
        <source>Saída Pendente</source>
        <translation>Salida Pendiente</translation>
    </message>
    <message>
        <source>Status Veículo</source>
        <translation>Estado Vehículo</translation>
    </message>
    <message>
        <source>Criação</source>
        <translation>Creación</translation>
    </message>
    <message>
        <source>Ultima Alteração</source>
        <translation>Última Modificación</translation>
    </message>
    <message>
        <source>Peso Carregado</source>
        <translation>Peso Cargado</translation>
    </message>
    <message>
        <source>Diferença Carga</source>
        <translation>Diferencia Carga</translation>
    </message>
    <message>
        <source>Última Alteração</source>
        <translation>Última Modificación</translation>
    </message>
    <message>
        <source>Alteração</source>
        <translation>Modificación</translation>
    </message>
    <message>
        <source>Cancelamento</source>
        <translation>Cancelación</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Báscula</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>a</source>
        <translation>a</translation>
    </message>
    <message>
        <source>Categoria</source>
        <translation>Categoría</translation>
    </message>
    <message>
        <source>Cabeçalho</source>
        <translation>Encabezado</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>Cancela a pesagem</source>
        <translation>Cancela el pesaje</translation>
    </message>
    <message>
        <source>Liberar Divergência</source>
        <translation>Liberar Divergencia</translation>
    </message>
    <message>
        <source>Imprimir &amp;Ticket</source>
        <translation>Imprimir &amp;Ticket</translation>
    </message>
    <message>
        <source>Imprimir Ticket da Pesagem</source>
        <translation>Imprimir Ticket del Pesaje</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pendientes</translation>
    </message>
    <message>
        <source>Fechadas</source>
        <translation>Cerradas</translation>
    </message>
    <message>
        <source>Canceladas</source>
        <translation>Canceladas</translation>
    </message>
    <message>
        <source>Data inicial</source>
        <translation>Fecha inicial</translation>
    </message>
    <message>
        <source>Data final</source>
        <translation>Fecha final</translation>
    </message>
    <message>
        <source>Imprimir Ticket</source>
        <translation>Imprimir Ticket</translation>
    </message>
    <message>
        <source>Situação das pesagens</source>
        <translation>Situación de los pesajes</translation>
    </message>
    <message>
        <source>Pesagens pendentes</source>
        <translation>Pesajes pendientes</translation>
    </message>
    <message>
        <source>Pesagens fechadas</source>
        <translation>Pesajes cerrados</translation>
    </message>
    <message>
        <source>Pesagens canceladas</source>
        <translation>Pesajes cancelados</translation>
    </message>
    <message>
        <source>Avisos</source>
        <translation>Avisos</translation>
    </message>
</context>
<context>
    <name>TCF_BalancaDetalhe</name>
    <message>
        <source>Pesagem</source>
        <translation>Pesaje</translation>
    </message>
    <message>
        <source>UF/ Placa</source>
        <translation>Estado/ Placa</translation>
    </message>
    <message>
        <source>Entrada Veículo</source>
        <translation>Entrada Vehículo</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Observación</translation>
    </message>
    <message>
        <source>Conferência</source>
        <translation>Verificación</translation>
    </message>
    <message>
        <source>Doc. de Controle</source>
        <translation>Doc. de Control</translation>
    </message>
    <message>
        <source>Umidade</source>
        <translation>Humedad</translation>
    </message>
    <message>
        <source>Ard./Avar.</source>
        <translation>Ard./Aver.</translation>
    </message>
    <message>
        <source>Impureza</source>
        <translation>Impurezas</translation>
    </message>
    <message>
        <source>Esverdeado</source>
        <translation>Verdoso</translation>
    </message>
    <message>
        <source>Transportadora</source>
        <translation>Transportista</translation>
    </message>
    <message>
        <source>Marca Caminhão</source>
        <translation>Marca Camión</translation>
    </message>
    <message>
        <source>Motorista</source>
        <translation>Conductor</translation>
    </message>
    <message>
        <source>Identidade</source>
        <translation>Doc. Identidad</translation>
    </message>
    <message>
        <source>Container</source>
        <translation>Contenedor</translation>
    </message>
    <message>
        <source>UF/ Placa Container</source>
        <translation>Estado/ Placa Contenedor</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>Carga</source>
        <translation>Carga</translation>
    </message>
    <message>
        <source>Peso Carregado</source>
        <translation>Peso Cargado</translation>
    </message>
    <message>
        <source>(Romaneio)</source>
        <translation>(Romaneo)</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehículo</translation>
    </message>
    <message>
        <source>Justificativa Tara</source>
        <translation>Justificación Tara</translation>
    </message>
    <message>
        <source>Detalhes da Balança</source>
        <translation>Detalles de la Báscula</translation>
    </message>
    <message>
        <source>&amp;Configurar</source>
        <translation>&amp;Configurar</translation>
    </message>
    <message>
        <source>Configurar a porta serial da balança</source>
        <translation>Configurar el puerto serie de la balanza</translation>
    </message>
    <message>
        <source>Liberar Divergência</source>
        <translation>Liberar Divergencia</translation>
    </message>
    <message>
        <source>Peso &amp;Bruto</source>
        <translation>Peso &amp;Bruto</translation>
    </message>
    <message>
        <source>   &amp;Tara</source>
        <translation>   &amp;Tara</translation>
    </message>
    <message>
        <source>&amp;Peso Bruto</source>
        <translation>&amp;Peso Bruto</translation>
    </message>
    <message>
        <source>T&amp;ara</source>
        <translation>T&amp;ara</translation>
    </message>
    <message>
        <source>Entradas de veículo abertas desta placa (F3)</source>
        <translation>Entradas de vehículo abiertas de esta placa (F3)</translation>
    </message>
    <message>
        <source>UF</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>Pesquisar entrada de veículo</source>
        <translation>Buscar entrada de vehículo</translation>
    </message>
    <message>
        <source>Descrição da entrada</source>
        <translation>Descripción de la entrada</translation>
    </message>
    <message>
        <source>Peso na balança</source>
        <translation>Peso en la balanza</translation>
    </message>
    <message>
        <source>Peso Bruto (Kg)</source>
        <translation>Peso Bruto (Kg)</translation>
    </message>
    <message>
        <source>Tara (Kg)</source>
        <translation>Tara (Kg)</translation>
    </message>
    <message>
        <source>Data Peso Bruto</source>
        <translation>Fecha Peso Bruto</translation>
    </message>
    <message>
        <source>Data Tara</source>
        <translation>Fecha Tara</translation>
    </message>
    <message>
        <source>Líquido (Kg)</source>
        <translation>Neto (Kg)</translation>
    </message>
    <message>
        <source>Conferir Peso Bruto</source>
        <translation>Verificar Peso Bruto</translation>
    </message>
    <message>
        <source>Conferir Tara</source>
        <translation>Verificar Tara</translation>
    </message>
    <message>
        <source>Peso Bruto conferido</source>
        <translation>Peso Bruto verificado</translation>
    </message>
    <message>
        <source>Tara conferida</source>
        <translation>Tara verificada</translation>
    </message>
    <message>
        <source>Data da conferência do peso bruto</source>
        <translation>Fecha de verificación del peso bruto</translation>
    </message>
    <message>
        <source>Usuário da conferência do peso bruto</source>
        <translation>Usuario de verificación del peso bruto</translation>
    </message>
    <message>
        <source>Data da conferência da tara</source>
        <translation>Fecha de verificación de la tara</translation>
    </message>
    <message>
        <source>Usuário da conferência da tara</source>
        <translation>Usuario de verificación de la tara</translation>
    </message>
    <message>
        <source>Observação da conferência</source>
        <translation>Observación de la verificación</translation>
    </message>
    <message>
        <source>UF Container</source>
        <translation>Estado Contenedor</translation>
    </message>
    <message>
        <source>Placa Container</source>
        <translation>Placa Contenedor</translation>
    </message>
    <message>
        <source>Peso Carregado (Romaneio)</source>
        <translation>Peso Cargado (Romaneo)</translation>
    </message>
    <message>
        <source>Diferença de Carga</source>
        <translation>Diferencia de Carga</translation>
    </message>
    <message>
        <source>Tara Veículo</source>
        <translation>Tara Vehículo</translation>
    </message>
    <message>
        <source>Diferença de Tara</source>
        <translation>Diferencia de Tara</translation>
    </message>
    <message>
        <source>Configurar</source>
        <translation>Configurar</translation>
    </message>
    <message>
        <source>Liberar divergências dos itens da pesagem</source>
        <translation>Liberar divergencias de los viajes del pesaje</translation>
    </message>
    <message>
        <source>Pesagens Controle Saída/Entrada</source>
        <translation>Pesajes de control salida/entrada</translation>
    </message>
    <message>
        <source>&amp;Inclui</source>
        <translation>&amp;Incluye</translation>
    </message>
    <message>
        <source>Inclui Item da Pesagem</source>
        <translation>Incluye un viaje del pesaje</translation>
    </message>
    <message>
        <source>Altera Item da Pesagem</source>
        <translation>Altera el viaje del pesaje</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justificación</translation>
    </message>
    <message>
        <source>Pesagem Saída</source>
        <translation>Pesaje de salida</translation>
    </message>
    <message>
        <source>Pesagem Entrada</source>
        <translation>Pesaje de entrada</translation>
    </message>
    <message>
        <source>Alte&amp;ra</source>
        <translation>Alte&amp;ra</translation>
    </message>
</context>
<context>
    <name>TCF_BalancaRelatorio</name>
    <message>
        <source>Balança</source>
        <translation>Balanza</translation>
    </message>
    <message>
        <source>Nº Pesagem</source>
        <translation>Nº Pesaje</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Matrícula</translation>
    </message>
    <message>
        <source>Bruto</source>
        <translation>Bruto</translation>
    </message>
    <message>
        <source>Horário</source>
        <translation>Horario</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Neto</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Observação</source>
        <translation>Observación</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
</context>
<context>
    <name>TCF_Login</name>
    <message>
        <source>Login</source>
        <translation>Inicio de sesión</translation>
    </message>
    <message>
        <source>Digite o nome e a Senha do Usuário</source>
        <translation>Escriba el nombre y la contraseña del usuario</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Senha</source>
        <translation>Contraseña</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>TCF_Pesquisa</name>
    <message>
        <source>Pesquisa </source>
        <translation>Búsqueda </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancela</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Tabla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>Comandos da pesquisa</source>
        <translation>Comandos de búsqueda</translation>
    </message>
    <message>
        <source>Pesquisa por palavra</source>
        <translation>Búsqueda por palabra</translation>
    </message>
    <message>
        <source>Palavra a pesquisar</source>
        <translation>Palabra a buscar</translation>
    </message>
    <message>
        <source>Registros encontrados</source>
        <translation>Registros encontrados</translation>
    </message>
</context>
<context>
    <name>TCF_PesquisaPalavra</name>
    <message>
        <source>Iniciado</source>
        <translation>Empieza con</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Termina con</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Contiene</translation>
    </message>
    <message>
        <source>Coluna da pesquisa</source>
        <translation>Columna de búsqueda</translation>
    </message>
    <message>
        <source>Operador da pesquisa</source>
        <translation>Operador de búsqueda</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Mayúsculas</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>Mi&amp;núsculas</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Idéntico</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Localiza un registro</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Localizar</translation>
    </message>
</context>
<context>
    <name>TF_Balanca</name>
    <message>
        <source>É necessário selecionar a Categoria !</source>
        <translation>¡Es necesario seleccionar la Categoría!</translation>
    </message>
    <message>
        <source>Confirma o cancelamento da Pesagem %1?</source>
        <translation>¿Confirma la anulación del pesaje %1?</translation>
    </message>
    <message>
        <source>Usuário sem permissão para Liberar Divergência de Peso!</source>
        <translation>¡Usuario sin permiso para liberar divergencias de peso!</translation>
    </message>
    <message>
        <source>Diferença de peso maior que o limite permitido</source>
        <translation>Diferencia de peso mayor que el límite permitido</translation>
    </message>
    <message>
        <source>Imprimindo o ticket...</source>
        <translation>Imprimiendo el ticket...</translation>
    </message>
    <message>
        <source>Capturas da Pesagem</source>
        <translation>Capturas del Pesaje</translation>
    </message>
    <message>
        <source>Informe a data inicial da pesquisa.</source>
        <translation>Informe la fecha inicial de la búsqueda.</translation>
    </message>
    <message>
        <source>Informe a data final da pesquisa.</source>
        <translation>Informe la fecha final de la búsqueda.</translation>
    </message>
    <message>
        <source>A data inicial &quot;%1&quot; não é uma data válida.</source>
        <translation>La fecha inicial &quot;%1&quot; no es una fecha válida.</translation>
    </message>
    <message>
        <source>A data final &quot;%1&quot; não é uma data válida.</source>
        <translation>La fecha final &quot;%1&quot; no es una fecha válida.</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalhe</name>
    <message>
        <source>Sem leitura</source>
        <translation>Sin lectura</translation>
    </message>
    <message>
        <source>Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>El vehículo está inactivo en el sistema. ¡Verifique!</translation>
    </message>
    <message>
        <source>Informe a placa!</source>
        <translation>¡Informe la placa!</translation>
    </message>
    <message>
        <source>Controle de Veículo não cadastrado no Sistema!</source>
        <translation>¡Entrada de vehículo no registrada en el sistema!</translation>
    </message>
    <message>
        <source>Sem ligação com a balança</source>
        <translation>Sin conexión con la balanza</translation>
    </message>
    <message>
        <source>Capturas</source>
        <translation>Capturas</translation>
    </message>
    <message>
        <source>Capturas de peso registradas da pesagem (Ctrl+H)</source>
        <translation>Capturas de peso registradas del pesaje (Ctrl+H)</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalheItem</name>
    <message>
        <source>Pesagem</source>
        <translation>Pesaje</translation>
    </message>
    <message>
        <source>UF/ Placa</source>
        <translation>Estado/ Placa</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso bruto</translation>
    </message>
    <message>
        <source>Kg</source>
        <translation>Kg</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Pesagem Saída</source>
        <translation>Pesaje de salida</translation>
    </message>
    <message>
        <source>Pesagem Entrada</source>
        <translation>Pesaje de entrada</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justificación</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Pesagem Controle Saída/Entrada</source>
        <translation>Pesaje de control salida/entrada</translation>
    </message>
    <message>
        <source>Peso &amp;Bruto</source>
        <translation>Peso &amp;Bruto</translation>
    </message>
    <message>
        <source>Peso &amp;Entrada</source>
        <translation>Peso de &amp;Entrada</translation>
    </message>
    <message>
        <source>Ler o peso bruto</source>
        <translation>Leer el peso bruto</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Placa</translation>
    </message>
    <message>
        <source>Peso na balança</source>
        <translation>Peso en la balanza</translation>
    </message>
    <message>
        <source>Capturar peso de saída</source>
        <translation>Capturar el peso de salida</translation>
    </message>
    <message>
        <source>Peso Saída (Kg)</source>
        <translation>Peso de salida (Kg)</translation>
    </message>
    <message>
        <source>Data Saída</source>
        <translation>Fecha de salida</translation>
    </message>
    <message>
        <source>Capturar peso de entrada</source>
        <translation>Capturar el peso de entrada</translation>
    </message>
    <message>
        <source>Peso Entrada (Kg)</source>
        <translation>Peso de entrada (Kg)</translation>
    </message>
    <message>
        <source>Data Entrada</source>
        <translation>Fecha de entrada</translation>
    </message>
    <message>
        <source>Diferença (Kg)</source>
        <translation>Diferencia (Kg)</translation>
    </message>
    <message>
        <source>Usuário da justificativa</source>
        <translation>Usuario de la justificación</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalheItemJustificativa</name>
    <message>
        <source>Justificativa Divergência</source>
        <translation>Justificación de la divergencia</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Confirma e Fecha</source>
        <translation>Confirma y cierra</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>&amp;Justificativa</source>
        <translation>&amp;Justificación</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justificación</translation>
    </message>
    <message>
        <source>É necessário informar uma justificativa maior que quinze caracteres!</source>
        <translation>¡Es necesario informar una justificación de al menos quince caracteres!</translation>
    </message>
</context>
<context>
    <name>TF_BalancaDetalheLocalEmbarque</name>
    <message>
        <source>   &amp;Bruto Final</source>
        <translation>   &amp;Bruto Final</translation>
    </message>
    <message>
        <source>            &amp;Tara</source>
        <translation>            &amp;Tara</translation>
    </message>
    <message>
        <source>Bruto &amp;Parcial</source>
        <translation>Bruto &amp;Parcial</translation>
    </message>
    <message>
        <source>Ler o peso bruto &quot;Parcial&quot;</source>
        <translation>Leer el peso bruto &quot;Parcial&quot;</translation>
    </message>
    <message>
        <source>Bruto Parcial</source>
        <translation>Bruto Parcial</translation>
    </message>
    <message>
        <source>Peso Bruto Parcial (Kg)</source>
        <translation>Peso bruto parcial (Kg)</translation>
    </message>
    <message>
        <source>Data Peso Bruto Parcial</source>
        <translation>Fecha del peso bruto parcial</translation>
    </message>
    <message>
        <source>1ª Pesagem</source>
        <translation>1er Pesaje</translation>
    </message>
    <message>
        <source>2ª Pesagem</source>
        <translation>2º Pesaje</translation>
    </message>
    <message>
        <source>Local de carregamento da 1ª Pesagem</source>
        <translation>Lugar de carga del 1er pesaje</translation>
    </message>
    <message>
        <source>Local de carregamento da 2ª Pesagem</source>
        <translation>Lugar de carga del 2º pesaje</translation>
    </message>
    <message>
        <source>&amp;Liberar Divergência</source>
        <translation>&amp;Liberar Divergencia</translation>
    </message>
    <message>
        <source>&amp;Reabrir Pesagem</source>
        <translation>&amp;Reabrir Pesaje</translation>
    </message>
    <message>
        <source>&amp;Fechar Pesagem</source>
        <translation>Ce&amp;rrar Pesaje</translation>
    </message>
    <message>
        <source>Estornar Peso Bruto Final</source>
        <translation>Revertir el peso bruto final</translation>
    </message>
    <message>
        <source>Ler o Peso Bruto Final</source>
        <translation>Leer el peso bruto final</translation>
    </message>
    <message>
        <source>Estornar Peso Bruto Parcial</source>
        <translation>Revertir el peso bruto parcial</translation>
    </message>
    <message>
        <source>Ler o Peso Bruto Parcial</source>
        <translation>Leer el peso bruto parcial</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar o Peso Bruto Parcial é necessário estornar a Tara</source>
        <translation>¡Atención! Antes de revertir el peso bruto parcial es necesario revertir la tara</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar o Peso Bruto Final é necessário estornar a Tara</source>
        <translation>¡Atención! Antes de revertir el peso bruto final es necesario revertir la tara</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Parcial</source>
        <translation>¡Atención! Antes de revertir la tara es necesario revertir el peso bruto parcial</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto Final</source>
        <translation>¡Atención! Antes de revertir la tara es necesario revertir el peso bruto final</translation>
    </message>
    <message>
        <source>Pesagem</source>
        <translation>Pesaje</translation>
    </message>
    <message>
        <source>Local Carregamento</source>
        <translation>Lugar de carga</translation>
    </message>
</context>
<context>
    <name>TF_BalancaRelatorio</name>
    <message>
        <source>Empresa: </source>
        <translation>Empresa: </translation>
    </message>
    <message>
        <source>Data: </source>
        <translation>Fecha: </translation>
    </message>
    <message>
        <source>Categoria: </source>
        <translation>Categoría: </translation>
    </message>
    <message>
        <source>Situação: </source>
        <translation>Situación: </translation>
    </message>
    <message>
        <source>( X ) Pendentes</source>
        <translation>( X ) Pendientes</translation>
    </message>
    <message>
        <source>(   ) Pendentes</source>
        <translation>(   ) Pendientes</translation>
    </message>
    <message>
        <source>        ( X ) Fechadas</source>
        <translation>        ( X ) Cerradas</translation>
    </message>
    <message>
        <source>        (   ) Fechadas</source>
        <translation>        (   ) Cerradas</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid5</name>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Desea borrar el registro?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Desea gravar el registro?</translation>
    </message>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Graba</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Agrega</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>A gravação interrompida pela queda da conexão já tinha sido concluída no banco de dados: nada foi gravado em dobro.</source>
        <translation>La grabación interrumpida por la caída de la conexión ya se había completado en la base de datos: nada se grabó dos veces.</translation>
    </message>
    <message>
        <source>A gravação interrompida pela queda da conexão não tinha chegado ao banco de dados: foi feita agora.</source>
        <translation>La grabación interrumpida por la caída de la conexión no había llegado a la base de datos: se hizo ahora.</translation>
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
        <translation>&amp;Nuevo</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Edita</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Borra</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>En&amp;contra</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Busca</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filtro</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listado</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar información técnica</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>A transação em andamento já tinha falhado por um erro anterior: nada foi gravado. Tente novamente.</source>
        <translation>La transacción en curso ya había fallado por un error anterior: no se grabó nada. Intente nuevamente.</translation>
    </message>
    <message>
        <source>Não foi possível saber se a gravação interrompida pela queda da conexão foi concluída: tente gravar de novo em instantes.</source>
        <translation>No se pudo saber si la grabación interrumpida por la caída de la conexión se completó: intente grabar de nuevo en unos instantes.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados. A conexão é do sistema que abriu o módulo, e ele não permite refazê-la aqui: feche a janela de pesagem e abra-a de novo depois que o sistema se reconectar.</source>
        <translation>Sin conexión con la base de datos. La conexión es del sistema que abrió el módulo, y este no permite rehacerla aquí: cierre la ventana de pesaje y ábrala de nuevo cuando el sistema se haya reconectado.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados. O que foi digitado continua na janela: quando o banco voltar, repita a operação (a conexão é refeita sozinha e nada é gravado em dobro).</source>
        <translation>Sin conexión con la base de datos. Lo que se escribió sigue en la ventana: cuando la base de datos vuelva, repita la operación (la conexión se rehace sola y nada se graba dos veces).</translation>
    </message>
</context>
<context>
    <name>TF_EscolhaImpressora</name>
    <message>
        <source>Impressora</source>
        <translation>Impresora</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Ok</translation>
    </message>
    <message>
        <source>Confirma a impressora escolhida</source>
        <translation>Confirma la impresora elegida</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;Fila de impressão</source>
        <translation>&amp;Cola de impresión</translation>
    </message>
    <message>
        <source>Filas de impressão</source>
        <translation>Colas de impresión</translation>
    </message>
    <message>
        <source>&amp;Arquivo ou dispositivo</source>
        <translation>&amp;Archivo o dispositivo</translation>
    </message>
    <message>
        <source>Caminho do arquivo ou dispositivo</source>
        <translation>Ruta del archivo o dispositivo</translation>
    </message>
    <message>
        <source>Procurar arquivo</source>
        <translation>Buscar archivo</translation>
    </message>
    <message>
        <source>Escolha uma fila de impressão.</source>
        <translation>Elija una cola de impresión.</translation>
    </message>
    <message>
        <source>Informe o arquivo ou dispositivo.</source>
        <translation>Informe el archivo o dispositivo.</translation>
    </message>
    <message>
        <source>Arquivo ou dispositivo</source>
        <translation>Archivo o dispositivo</translation>
    </message>
    <message>
        <source>Procurando as impressoras...</source>
        <translation>Buscando las impresoras...</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Criterio de Selección</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operador</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Insere um critério (Insert)</source>
        <translation>Inserta un criterio (Insert)</translation>
    </message>
    <message>
        <source>Exclui o critério (Ctrl+Delete)</source>
        <translation>Borra el criterio (Ctrl+Supr)</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>¡Fecha inválida!</translation>
    </message>
    <message>
        <source>Formato válido : DD/MM/AAAA</source>
        <translation>Formato válido : DD/MM/AAAA</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>¡Error en el criterio de selección!</translation>
    </message>
    <message>
        <source>Lista de números ambígua! Separe os números com ponto e vírgula (;), por exemplo: 1,5; 2,5</source>
        <translation>¡Lista de números ambigua! Separe los números con punto y coma (;), por ejemplo: 1,5; 2,5</translation>
    </message>
    <message>
        <source>Lista de números separados por ponto e vírgula (;), por exemplo: 1,5; 2,5</source>
        <translation>Lista de números separados por punto y coma (;), por ejemplo: 1,5; 2,5</translation>
    </message>
    <message>
        <source>Lista de valores separados por vírgula (,)</source>
        <translation>Lista de valores separados por coma (,)</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insertar un Título&gt;</translation>
    </message>
</context>
<context>
    <name>TF_LoginOrdemCompra</name>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;Aceptar</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Senha e usuário não combinam !</source>
        <translation>¡La contraseña y el usuario no coinciden!</translation>
    </message>
</context>
<context>
    <name>TF_PesagemJustificativaDivergenciaCarregamento</name>
    <message>
        <source>Justificativa Diferença de Peso</source>
        <translation>Justificación de la diferencia de peso</translation>
    </message>
    <message>
        <source>&amp;Gravar</source>
        <translation>&amp;Grabar</translation>
    </message>
    <message>
        <source>Gravar Justificativa</source>
        <translation>Grabar la justificación</translation>
    </message>
    <message>
        <source>Gravar</source>
        <translation>Grabar</translation>
    </message>
    <message>
        <source>Justifique a diferença para continuar!</source>
        <translation>¡Justifique la diferencia para continuar!</translation>
    </message>
    <message>
        <source>&amp;Justificativa</source>
        <translation>&amp;Justificación</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justificación</translation>
    </message>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>Título da coluna %1</source>
        <translation>Título de la columna %1</translation>
    </message>
    <message>
        <source>Valor da coluna %1</source>
        <translation>Valor de la columna %1</translation>
    </message>
    <message>
        <source>Modelo do e-mail de divergência de peso</source>
        <translation>Modelo del correo de divergencia de peso</translation>
    </message>
    <message>
        <source>Modelo do e-mail de divergência de tara</source>
        <translation>Modelo del correo de divergencia de tara</translation>
    </message>
    <message>
        <source>Pesagem Anterior</source>
        <translation>Pesaje anterior</translation>
    </message>
    <message>
        <source>Pesagem Caminhão</source>
        <translation>Pesaje del camión</translation>
    </message>
    <message>
        <source>Pesagem Atual</source>
        <translation>Pesaje actual</translation>
    </message>
    <message>
        <source>Peso Carregamento</source>
        <translation>Peso de carga</translation>
    </message>
    <message>
        <source>Diferença</source>
        <translation>Diferencia</translation>
    </message>
    <message>
        <source>Limite Maior</source>
        <translation>Límite superior</translation>
    </message>
    <message>
        <source>Limite Menor</source>
        <translation>Límite inferior</translation>
    </message>
    <message>
        <source>A justificativa deverá conter pelo menos 10 (Dez) caracteres!</source>
        <translation>¡La justificación deberá contener al menos 10 (diez) caracteres!</translation>
    </message>
    <message>
        <source>Operação Cancelada! Erro ao gravar justificativa. </source>
        <translation>¡Operación cancelada! Error al grabar la justificación. </translation>
    </message>
    <message>
        <source>Enviando o e-mail de liberação...</source>
        <translation>Enviando el correo de liberación...</translation>
    </message>
    <message>
        <source>A empresa da pesagem não tem conta de e-mail que este usuário possa usar.</source>
        <translation>La empresa del pesaje no tiene una cuenta de correo que este usuario pueda usar.</translation>
    </message>
    <message>
        <source>Nenhum superior do usuário tem endereço de e-mail cadastrado.</source>
        <translation>Ningún superior del usuario tiene una dirección de correo registrada.</translation>
    </message>
    <message>
        <source>A liberação foi gravada, mas o e-mail não foi enviado: </source>
        <translation>La liberación fue grabada, pero el correo no fue enviado: </translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Modo de Búsqueda:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Contenido</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Considera el contenido del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Iniciado por</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Considera el inicio del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Terminado por</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Considera el final del campo para realizar la búsqueda</translation>
    </message>
    <message>
        <source>Erro no filtro!</source>
        <translation>¡Error en el filtro!</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Buscar</translation>
    </message>
    <message>
        <source>Pesquisar</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Localizar</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>Ativos</source>
        <translation>Activos</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactivos</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Seleccionar Todos</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Desmarcar Todos</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invertir Selección</translation>
    </message>
    <message>
        <source>Seleção múltipla</source>
        <translation>Selección múltiple</translation>
    </message>
    <message>
        <source>Registros encontrados</source>
        <translation>Registros encontrados</translation>
    </message>
    <message>
        <source>Informe uma das situações, &quot;Ativo&quot; ou &quot;Inativo&quot; !</source>
        <translation>¡Informe una de las situaciones, &quot;Activo&quot; o &quot;Inactivo&quot;!</translation>
    </message>
</context>
<context>
    <name>TF_Preview</name>
    <message>
        <source>Visualização</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Cerrar la ventana</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Salir</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Salvar P&amp;DF</source>
        <translation>Guardar P&amp;DF</translation>
    </message>
    <message>
        <source>Salvar o relatório em um arquivo PDF</source>
        <translation>Guardar el informe en un archivo PDF</translation>
    </message>
    <message>
        <source>Salvar PDF</source>
        <translation>Guardar PDF</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>Primera página</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Página anterior</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Página siguiente</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Última página</translation>
    </message>
    <message>
        <source>Paginação</source>
        <translation>Paginación</translation>
    </message>
    <message>
        <source>Ir para a página ...</source>
        <translation>Ir a la página ...</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Largura da Página</source>
        <translation>Ancho de la Página</translation>
    </message>
    <message>
        <source>Página Inteira</source>
        <translation>Página Entera</translation>
    </message>
    <message>
        <source>Tamanho Normal</source>
        <translation>Tamaño Normal</translation>
    </message>
    <message>
        <source>Ir para página ...</source>
        <translation>Ir a página ...</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Página %1 de %2</translation>
    </message>
    <message>
        <source>Documento PDF (*.pdf)</source>
        <translation>Documento PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Clave</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Especie</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Documento</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Inconsistencias Contables</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Imprime</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Imprimir el informe</translation>
    </message>
    <message>
        <source>Imprime</source>
        <translation>Imprime</translation>
    </message>
    <message>
        <source>Inconsistências</source>
        <translation>Inconsistencias</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Relación Inconsistencias Contabilización</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Pág.:</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Empresa:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Período:</translation>
    </message>
</context>
<context>
    <name>TF_Relatorio_Default5</name>
    <message>
        <source>Título do Relatório</source>
        <translation>Título del Informe</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Emisión:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Página:</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
    </message>
</context>
<context>
    <name>TF_TrilhaCaptura</name>
    <message>
        <source>Capturas da Pesagem %1</source>
        <translation>Capturas del Pesaje %1</translation>
    </message>
    <message>
        <source>Capturas de peso</source>
        <translation>Capturas de peso</translation>
    </message>
    <message>
        <source>Data/Hora</source>
        <translation>Fecha/Hora</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Valor (Kg)</source>
        <translation>Valor (Kg)</translation>
    </message>
    <message>
        <source>Origem</source>
        <translation>Origen</translation>
    </message>
    <message>
        <source>Leitura Estável</source>
        <translation>Lectura Estable</translation>
    </message>
    <message>
        <source>Estação</source>
        <translation>Estación</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Viagem</source>
        <translation>Viaje</translation>
    </message>
    <message>
        <source>Sim</source>
        <translation>Sí</translation>
    </message>
    <message>
        <source>Não</source>
        <translation>No</translation>
    </message>
    <message>
        <source>A pesagem ainda não foi gravada: não há capturas registradas.</source>
        <translation>El pesaje aún no fue grabado: no hay capturas registradas.</translation>
    </message>
</context>
<context>
    <name>banco</name>
    <message>
        <source>A liberação não foi confirmada por um usuário com permissão, ou a confirmação expirou. Confirme o login do supervisor novamente.</source>
        <translation>La liberación no fue confirmada por un usuario con permiso, o la confirmación expiró. Confirme nuevamente el login del supervisor.</translation>
    </message>
    <message>
        <source>A Pesagem foi alterada ou cancelada em outra estação depois de listada. Consulte os dados novamente.</source>
        <translation>El pesaje fue modificado o cancelado en otra estación después de listado. Consulte los datos nuevamente.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para a empresa desta pesagem.</source>
        <translation>Usuario sin permiso para la empresa de este pesaje.</translation>
    </message>
    <message>
        <source>A justificativa da liberação deve ter de 10 a 1020 caracteres.</source>
        <translation>La justificación de la liberación debe tener de 10 a 1020 caracteres.</translation>
    </message>
    <message>
        <source>A empresa da pesagem não tem modelo de aviso de divergência de tara.</source>
        <translation>La empresa del pesaje no tiene plantilla de aviso de divergencia de tara.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para digitar o peso nesta categoria de pesagem.</source>
        <translation>Usuario sin permiso para digitar el peso en esta categoría de pesaje.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para incluir registros.</source>
        <translation>Usuario sin permiso para incluir registros.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para alterar registros.</source>
        <translation>Usuario sin permiso para modificar registros.</translation>
    </message>
    <message>
        <source>Usuário sem permissão para excluir registros.</source>
        <translation>Usuario sin permiso para eliminar registros.</translation>
    </message>
    <message>
        <source>Operação não Permitida! Já existe uma pesagem aberta para este caminhão!</source>
        <translation>¡Operación no permitida! ¡Ya existe un pesaje abierto para este camión!</translation>
    </message>
    <message>
        <source>Somente o técnico (valmo_admin) pode alterar a porta da balança.</source>
        <translation>Solo el técnico (valmo_admin) puede cambiar el puerto de la balanza.</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído em outra estação. Consulte os dados novamente.</source>
        <translation>El registro fue modificado o eliminado en otra estación. Consulte los datos nuevamente.</translation>
    </message>
</context>
<context>
    <name>captura</name>
    <message>
        <source>Arquivo %1 não encontrado! Verifique se o nome do arquivo está correto nas Configurações do Sistema! </source>
        <translation>¡Archivo %1 no encontrado! ¡Verifique que el nombre del archivo esté correcto en la Configuración del Sistema! </translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar o Peso Bruto é necessário estornar a Tara</source>
        <translation>¡Atención! Antes de revertir el peso bruto es necesario revertir la tara</translation>
    </message>
    <message>
        <source>Atenção! Antes de estornar a Tara é necessário estornar o Peso Bruto</source>
        <translation>¡Atención! Antes de revertir la tara es necesario revertir el peso bruto</translation>
    </message>
    <message>
        <source>Atenção! Operação não permitida, usuário sem permissão de estorno na Categoria de Pesagem %1-%2</source>
        <translation>¡Atención! Operación no permitida, usuario sin permiso de reversión en la Categoría de Pesaje %1-%2</translation>
    </message>
    <message>
        <source>Não é possível conferir o Peso Bruto, pois o mesmo ainda não foi capturado! Verifique! </source>
        <translation>¡No es posible verificar el peso bruto, pues aún no fue capturado! ¡Verifique! </translation>
    </message>
    <message>
        <source>Não é possível conferir a Tara pois o Peso Bruto já foi capturado! Verifique! </source>
        <translation>¡No es posible verificar la tara, pues el peso bruto ya fue capturado! ¡Verifique! </translation>
    </message>
    <message>
        <source>Não é possível conferir a Tara pois a mesma ainda não foi capturada! Verifique! </source>
        <translation>¡No es posible verificar la tara, pues aún no fue capturada! ¡Verifique! </translation>
    </message>
    <message>
        <source>A tara pesada está menor do que a permitida(%1), deve-se justificar!</source>
        <translation>¡La tara pesada es menor que la permitida (%1), debe justificarse!</translation>
    </message>
    <message>
        <source>A tara pesada está maior do que a permitida(%1), deve-se justificar!</source>
        <translation>¡La tara pesada es mayor que la permitida (%1), debe justificarse!</translation>
    </message>
    <message>
        <source>Estornar Tara</source>
        <translation>Revertir Tara</translation>
    </message>
    <message>
        <source>Estornar Peso Bruto</source>
        <translation>Revertir Peso Bruto</translation>
    </message>
    <message>
        <source>Ler a tara</source>
        <translation>Leer la tara</translation>
    </message>
    <message>
        <source>Ler o peso bruto</source>
        <translation>Leer el peso bruto</translation>
    </message>
    <message>
        <source>Atenção! O peso da balança não está estável. Aguarde a estabilização (visor verde) e capture novamente.</source>
        <translation>¡Atención! El peso de la báscula no está estable. Espere la estabilización (visor verde) y capture nuevamente.</translation>
    </message>
</context>
<context>
    <name>embarque</name>
    <message>
        <source>Caixaria</source>
        <translation>Cajas</translation>
    </message>
    <message>
        <source>Tendal</source>
        <translation>Tendal</translation>
    </message>
    <message>
        <source>Primeiro deve-se registrar a pesagem da &quot;Tara&quot;.</source>
        <translation>Primero se debe registrar el pesaje de la &quot;Tara&quot;.</translation>
    </message>
    <message>
        <source>Informe o Local de Carregamento da &quot;2ª Pesagem&quot;.</source>
        <translation>Informe el lugar de carga del &quot;2º Pesaje&quot;.</translation>
    </message>
    <message>
        <source>Informe o Local de Carregamento da &quot;1ª Pesagem&quot;.</source>
        <translation>Informe el lugar de carga del &quot;1er Pesaje&quot;.</translation>
    </message>
    <message>
        <source>A &quot;1ª Pesagem&quot; e a &quot;2ª Pesagem&quot; não podem ter o mesmo &quot;Local de carregamento&quot;.</source>
        <translation>El &quot;1er Pesaje&quot; y el &quot;2º Pesaje&quot; no pueden tener el mismo &quot;Lugar de carga&quot;.</translation>
    </message>
</context>
<context>
    <name>envio</name>
    <message>
        <source>Biblioteca de e-mail %1 não encontrada ou inválida: %2</source>
        <translation>Biblioteca de correo %1 no encontrada o no válida: %2</translation>
    </message>
    <message>
        <source>A biblioteca de e-mail %1 não tem a função Enviar.</source>
        <translation>La biblioteca de correo %1 no tiene la función Enviar.</translation>
    </message>
</context>
<context>
    <name>exportaGridExcel</name>
    <message>
        <source>Exportar dados do grid</source>
        <translation>Exportar datos de la grilla</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada!</source>
        <translation>¡Extensión de archivo no soportada!</translation>
    </message>
    <message>
        <source>Exportando...</source>
        <translation>Exportando...</translation>
    </message>
    <message>
        <source>Exportação do grid concluída.</source>
        <translation>Exportación de la grilla concluida.</translation>
    </message>
</context>
<context>
    <name>impressao</name>
    <message>
        <source>Planilha</source>
        <translation>Hoja</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1.</source>
        <translation>No fue posible grabar el archivo %1.</translation>
    </message>
    <message>
        <source>O arquivo passaria do tamanho máximo do formato.</source>
        <translation>El archivo pasaría del tamaño máximo del formato.</translation>
    </message>
    <message>
        <source>A planilha aceita no máximo %1 colunas.</source>
        <translation>La hoja acepta como máximo %1 columnas.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a impressora.</source>
        <translation>No fue posible abrir la impresora.</translation>
    </message>
    <message>
        <source>Não foi possível executar o comando lp para imprimir na fila %1: %2</source>
        <translation>No fue posible ejecutar el comando lp para imprimir en la cola %1: %2</translation>
    </message>
    <message>
        <source>A impressão na fila %1 não terminou em %2 segundos.</source>
        <translation>La impresión en la cola %1 no terminó en %2 segundos.</translation>
    </message>
    <message>
        <source>código de saída %1</source>
        <translation>código de salida %1</translation>
    </message>
    <message>
        <source>A impressão na fila %1 falhou: %2</source>
        <translation>La impresión en la cola %1 falló: %2</translation>
    </message>
    <message>
        <source>Não foi possível abrir %1 para impressão: %2</source>
        <translation>No fue posible abrir %1 para impresión: %2</translation>
    </message>
    <message>
        <source>Não foi possível gravar em %1: %2</source>
        <translation>No fue posible grabar en %1: %2</translation>
    </message>
    <message>
        <source>Nenhuma impressora foi escolhida.</source>
        <translation>No se eligió ninguna impresora.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>No fue posible grabar el archivo %1: %2</translation>
    </message>
</context>
<context>
    <name>itens</name>
    <message>
        <source>É Necessário informar a tara!</source>
        <translation>¡Es necesario informar la tara!</translation>
    </message>
    <message>
        <source>Atenção! Possui um registro de saída sem o peso de Entrada!</source>
        <translation>¡Atención! ¡Hay un registro de salida sin el peso de entrada!</translation>
    </message>
    <message>
        <source>Atenção! É necessário justificar o ultimo registro divergente!</source>
        <translation>¡Atención! ¡Es necesario justificar el último registro divergente!</translation>
    </message>
    <message>
        <source>Atenção! O peso de Saída não pode ser menor que a Tara</source>
        <translation>¡Atención! El peso de salida no puede ser menor que la tara</translation>
    </message>
    <message>
        <source>Atenção! É Necessário informar a Data Entrada!</source>
        <translation>¡Atención! ¡Es necesario informar la fecha de entrada!</translation>
    </message>
    <message>
        <source>Atenção! É Necessário informar a Data Saída!</source>
        <translation>¡Atención! ¡Es necesario informar la fecha de salida!</translation>
    </message>
    <message>
        <source>Atenção! Para Justificar a Pesagem é Necessário informar o Peso Saída e o Peso Entrada!</source>
        <translation>¡Atención! ¡Para justificar el pesaje es necesario informar el peso de salida y el de entrada!</translation>
    </message>
    <message>
        <source>Atenção! Não possui divergência de pesos para justificar!</source>
        <translation>¡Atención! ¡No hay divergencia de pesos para justificar!</translation>
    </message>
    <message>
        <source>Atenção! Registro já Justificado!</source>
        <translation>¡Atención! ¡Registro ya justificado!</translation>
    </message>
</context>
<context>
    <name>justificativa</name>
    <message>
        <source>Nenhum romaneio está vinculado à Pesagem %1.</source>
        <translation>Ningún romaneo está vinculado al pesaje %1.</translation>
    </message>
</context>
<context>
    <name>notificacao</name>
    <message>
        <source>Email do Remetente não configurado para envio das Divergências de Taras, verifique as configurações no &quot;Notify&quot;!</source>
        <translation>¡Correo del remitente no configurado para el envío de las divergencias de tara, verifique la configuración en &quot;Notify&quot;!</translation>
    </message>
    <message>
        <source>Erro no Envio de Email!</source>
        <translation>¡Error en el envío del correo!</translation>
    </message>
</context>
<context>
    <name>registro::AvisoOutrasEstacoes</name>
    <message numerus="yes">
        <source>%n pesagem(ns) alterada(s) em outras estações: pesquise novamente (F5)</source>
        <translation>
            <numerusform>%n pesaje modificado en otras estaciones: busque de nuevo (F5)</numerusform>
            <numerusform>%n pesajes modificados en otras estaciones: busque de nuevo (F5)</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>regras</name>
    <message>
        <source>Atenção! A Pesagem não pode ser alterada, romaneio %1 já foi faturado.</source>
        <translation>¡Atención! El pesaje no puede modificarse, el romaneo %1 ya fue facturado.</translation>
    </message>
    <message>
        <source>É necessário justificar a diferença de peso da tara, por favor verifique!</source>
        <translation>Es necesario justificar la diferencia de peso de la tara, ¡por favor verifique!</translation>
    </message>
    <message>
        <source>É necessário informar TODOS os campos de classificação de grãos!</source>
        <translation>¡Es necesario informar TODOS los campos de clasificación de granos!</translation>
    </message>
    <message>
        <source>Operação não Permitida! Já existe uma pesagem aberta para este caminhão!</source>
        <translation>¡Operación no permitida! ¡Ya existe un pesaje abierto para este camión!</translation>
    </message>
    <message>
        <source>Não foi localizado nenhum Romaneio ligado a este caminhão! Verifique se foi digitado a placa do caminhão no Romaneio!</source>
        <translation>¡No se encontró ningún romaneo vinculado a este camión! ¡Verifique que se haya ingresado la placa del camión en el romaneo!</translation>
    </message>
    <message>
        <source>Existem pedidos que não foram expedidos! (%1)</source>
        <translation>¡Existen pedidos que no fueron expedidos! (%1)</translation>
    </message>
    <message>
        <source>Operação não permitida! O Peso líquido não pode ser menor que zero! Verifique!</source>
        <translation>¡Operación no permitida! ¡El peso neto no puede ser menor que cero! ¡Verifique!</translation>
    </message>
    <message>
        <source>Atenção! A placa não foi informada corretamente! Por favor verifique</source>
        <translation>¡Atención! ¡La placa no fue informada correctamente! Por favor verifique</translation>
    </message>
    <message>
        <source>Atenção! Obrigatório informar a Entrada do Veículo no Balanção!</source>
        <translation>¡Atención! ¡Es obligatorio informar la entrada del vehículo en la báscula!</translation>
    </message>
    <message>
        <source>Controle de Veículo não cadastrado no Sistema!</source>
        <translation>¡Entrada de vehículo no registrada en el sistema!</translation>
    </message>
    <message>
        <source>Não foi possível cancelar a Pesagem porque ela já está vinculada ao Romaneio %1!</source>
        <translation>¡No se pudo anular el pesaje porque ya está vinculado al romaneo %1!</translation>
    </message>
    <message>
        <source>Não foi possível cancelar a Pesagem porque ela já está vinculada a Recepção de Produtos %1!</source>
        <translation>¡No se pudo anular el pesaje porque ya está vinculado a la recepción de productos %1!</translation>
    </message>
    <message>
        <source>Não foi possível cancelar a Pesagem porque ela já está vinculada a Nota de Saída %1, de %2!</source>
        <translation>¡No se pudo anular el pesaje porque ya está vinculado a la factura de salida %1, del %2!</translation>
    </message>
    <message>
        <source>A Pesagem foi alterada ou cancelada em outra estação depois de listada. Consulte os dados novamente.</source>
        <translation>El pesaje fue modificado o anulado en otra estación después de listarlo. Consulte los datos nuevamente.</translation>
    </message>
</context>
<context>
    <name>scale::ClientSocket</name>
    <message>
        <source>A comunicação com a balança em &quot;%1:%2&quot; foi interrompida. Verifique se a Balança está ligada e conectada à rede.</source>
        <translation>Se interrumpió la comunicación con la balanza en &quot;%1:%2&quot;. Verifique que la balanza esté encendida y conectada a la red.</translation>
    </message>
</context>
<context>
    <name>scale::ComPort</name>
    <message>
        <source>A comunicação com a balança na porta &quot;%1&quot; foi interrompida. Verifique se a Balança está ligada e conectada na Estação de Trabalho.</source>
        <translation>Se interrumpió la comunicación con la balanza en el puerto &quot;%1&quot;. Verifique que la balanza esté encendida y conectada a la estación de trabajo.</translation>
    </message>
</context>
<context>
    <name>scale::LeituraBalanca</name>
    <message>
        <source>A balança envia leituras mais depressa do que podem ser lidas com o tempo de espera de %1 ms; leituras foram descartadas. Verifique a configuração da balança.</source>
        <translation>La balanza envía lecturas más rápido de lo que pueden leerse con un tiempo de espera de %1 ms; se descartaron lecturas. Verifique la configuración de la balanza.</translation>
    </message>
</context>
<context>
    <name>scale::Rotinas</name>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Porta de Comunicação parametrizada &quot;%1&quot; não existe ou está indisponível.</source>
        <translation>El puerto de comunicación configurado &quot;%1&quot; no existe o no está disponible.</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação &quot;%1:%2
%3</source>
        <translation>No fue posible abrir el puerto de comunicación &quot;%1:%2
%3</translation>
    </message>
    <message>
        <source>Atenção! Balança não localizada! Verifique se a Balança está ligada e conectada na Estação de Trabalho!!</source>
        <translation>¡Atención! ¡Báscula no encontrada! ¡Verifique que la báscula esté encendida y conectada a la estación de trabajo!!</translation>
    </message>
</context>
<context>
    <name>trilha</name>
    <message>
        <source>Peso Bruto</source>
        <translation>Peso Bruto</translation>
    </message>
    <message>
        <source>Bruto Parcial</source>
        <translation>Bruto Parcial</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tara</translation>
    </message>
    <message>
        <source>Conferência Bruto</source>
        <translation>Conferencia Bruto</translation>
    </message>
    <message>
        <source>Conferência Tara</source>
        <translation>Conferencia Tara</translation>
    </message>
    <message>
        <source>Saída do Item</source>
        <translation>Salida del Ítem</translation>
    </message>
    <message>
        <source>Entrada do Item</source>
        <translation>Entrada del Ítem</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Balanza</translation>
    </message>
    <message>
        <source>Arquivo de peso</source>
        <translation>Archivo de peso</translation>
    </message>
    <message>
        <source>Digitado</source>
        <translation>Digitado</translation>
    </message>
    <message>
        <source>Fechamento manual</source>
        <translation>Cierre manual</translation>
    </message>
    <message>
        <source>Reabertura manual</source>
        <translation>Reapertura manual</translation>
    </message>
    <message>
        <source>Digitado fora do módulo</source>
        <translation>Digitado fuera del módulo</translation>
    </message>
</context>
<context>
    <name>ui</name>
    <message>
        <source>Arquivo já existe. Deseja substituí-lo?</source>
        <translation>El archivo ya existe. ¿Desea reemplazarlo?</translation>
    </message>
</context>
<context>
    <name>ui::MessageBox</name>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
    </message>
    <message>
        <source>Aviso</source>
        <translation>Aviso</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
</context>
</TS>
