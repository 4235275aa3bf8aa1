-- A store, open vouchers and one settlement of today with both its cash rows and a cash row of no
-- settlement: the open balances list two customers, the settlements one check OK and one divergence.
INSERT INTO configuracao (Nome, Cidade, Estado) VALUES ('LOJA CENTRO', 'CURITIBA', 'PR');
INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'MATRIZ');
INSERT INTO cliente (CodigoCliente, Nome) VALUES (12, 'BEATRIZ SOUZA'), (27, 'ANA PAULA');
INSERT INTO vales (codigonota, codigocliente, nomecliente, data, datapago, credito, debito, baixado, hora) VALUES
    (3001, 12, 'BEATRIZ SOUZA', CURDATE() - INTERVAL 40 DAY, NULL, 1234.56, NULL, 'N', '10:15:00'),
    (3002, 27, 'ANA PAULA', CURDATE() - INTERVAL 5 DAY, CURDATE(), 77.00, NULL, 'S', '11:00:00'),
    (3002, 27, 'ANA PAULA', CURDATE(), CURDATE(), NULL, 77.00, 'S', '11:30:00'),
    (3003, 27, 'ANA PAULA', CURDATE(), NULL, 20.00, NULL, 'N', '12:00:00');
INSERT INTO caixa (CodigoNota, CodigoCliente, Descricao, Data, valor, Usuario, Hora, especie) VALUES
    ('3002', 27, 'ANA PAULA', CURDATE(), 77.00, 'JOANA LIMA', '11:30:00', 'D.VALE TROCA ENTRADA'),
    ('3002', 27, 'ANA PAULA', CURDATE(), 77.00, 'JOANA LIMA', '11:30:00', 'D.VALE TROCA SAIDA'),
    ('3999', 31, 'CARLOS LIMA', CURDATE(), 15.00, 'JOANA LIMA', '12:30:00', 'D.VALE TROCA ENTRADA');
