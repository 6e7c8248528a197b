<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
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
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>&amp;Salir</translation>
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
