-- A store, a branch and a customer never settled before, with two open credit vouchers whose debito is null
-- as the suite issues them: the settlement pays the customer's whole balance, 150.75 + 49.25 = 200.00.
INSERT INTO configuracao (Nome, Endereco, Cidade, Estado) VALUES ('LOJA CENTRO', 'RUA XV, 100', 'CURITIBA', 'PR');
INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'MATRIZ');
INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado, hora) VALUES
    (5001, 31, 'CARLOS LIMA', CURDATE(), 150.75, NULL, 'N', '10:00:00'),
    (5002, 31, 'CARLOS LIMA', CURDATE(), 49.25, NULL, 'N', '10:05:00'),
    (6001, 27, 'ANA PAULA', CURDATE(), 77.00, 0, 'N', '11:00:00');
