-- A store and three customers with vouchers dated today (the dialog's dates when it opens); the report for
-- BEATRIZ SOUZA must list hers only: one with a payment date and one settled debit.
INSERT INTO configuracao (Nome, Cidade, Estado) VALUES ('LOJA CENTRO', 'CURITIBA', 'PR');
INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'MATRIZ');
INSERT INTO cliente (CodigoCliente, Nome) VALUES (31, 'CARLOS LIMA'), (12, 'BEATRIZ SOUZA'), (27, 'ANA PAULA');
INSERT INTO vales (codigonota, codigocliente, nomecliente, data, datapago, credito, debito, baixado, hora) VALUES
    (2001, 12, 'BEATRIZ SOUZA', CURDATE(), CURDATE(), 1234.56, NULL, 'S', '10:15:00'),
    (2002, 12, 'BEATRIZ SOUZA', CURDATE(), NULL, NULL, 234.56, 'S', '10:16:00'),
    (2003, 27, 'ANA PAULA', CURDATE(), NULL, 77.00, NULL, 'N', '11:00:00'),
    (2004, 31, 'CARLOS LIMA', CURDATE(), NULL, 88.00, NULL, 'N', '12:00:00'),
    (2005, 12, 'BEATRIZ SOUZA', CURDATE() - INTERVAL 1 DAY, NULL, 99.00, NULL, 'N', '09:00:00');
